#pragma once

#include <sys/types.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

// What a program costs in memory: every process it started, not its main
// process alone (Qt WebEngine runs its zygotes and each page's renderer as
// processes of their own, which share most of their pages).
//   pss      the processes' proportional set sizes added up: a page shared
//            with n processes counts 1/n in each, also with processes outside
//            the tree (another program on the same libraries lowers it);
//   unicas   each resident page of the tree counted once, wherever it is
//            mapped: what the program costs on a desktop where nothing else
//            maps the same libraries. Needs the pages' frame numbers, which
//            Linux gives root only; -1 otherwise.
namespace memoria {

struct Arbol
{
    int procesos = -1; // -1: not measured
    double pss = -1;    // MB
    double unicas = -1; // MB
};

// The process and every descendant, by their parents' ids.
inline std::vector<pid_t> procesosDe(pid_t raiz)
{
    std::map<pid_t, std::vector<pid_t>> hijos;
    if (DIR *proc = opendir("/proc")) {
        while (const dirent *entrada = readdir(proc)) {
            const pid_t pid = pid_t(std::atoi(entrada->d_name));
            if (pid <= 0)
                continue;
            char ruta[64], texto[512] = {};
            std::snprintf(ruta, sizeof ruta, "/proc/%d/stat", int(pid));
            FILE *stat = std::fopen(ruta, "re");
            if (stat == nullptr)
                continue;
            const size_t leido = std::fread(texto, 1, sizeof texto - 1, stat);
            std::fclose(stat);
            texto[leido] = '\0';
            // "pid (name) state ppid ...": the name may hold blanks and parentheses.
            const char *fin = std::strrchr(texto, ')');
            char estado = 0;
            int padre = 0;
            if (fin != nullptr && std::sscanf(fin + 1, " %c %d", &estado, &padre) == 2 && estado != 'Z')
                hijos[pid_t(padre)].push_back(pid);
        }
        closedir(proc);
    }
    std::vector<pid_t> todos = {raiz};
    for (size_t i = 0; i < todos.size(); ++i) {
        const auto it = hijos.find(todos[i]);
        if (it != hijos.end())
            todos.insert(todos.end(), it->second.begin(), it->second.end());
    }
    return todos;
}

// The resident pages' frame numbers of one process, added to marcos; false
// where the system gives no frame numbers.
inline bool marcosDe(pid_t pid, std::vector<uint64_t> &marcos)
{
    char ruta[64];
    std::snprintf(ruta, sizeof ruta, "/proc/%d/smaps", int(pid));
    FILE *smaps = std::fopen(ruta, "re");
    std::snprintf(ruta, sizeof ruta, "/proc/%d/pagemap", int(pid));
    const int mapa = open(ruta, O_RDONLY | O_CLOEXEC);
    bool conMarcos = false;
    if (smaps != nullptr && mapa >= 0) {
        const long pagina = sysconf(_SC_PAGESIZE);
        unsigned long long inicio = 0, fin = 0;
        char linea[512];
        std::vector<uint64_t> entradas;
        while (std::fgets(linea, sizeof linea, smaps) != nullptr) {
            unsigned long long a = 0, b = 0;
            long kib = 0;
            if (std::sscanf(linea, "%llx-%llx ", &a, &b) == 2 && std::strchr(linea, '-') < std::strchr(linea, ' ')) {
                inicio = a;
                fin = b;
            } else if (std::sscanf(linea, "Rss: %ld kB", &kib) == 1 && kib > 0) {
                // Only areas with resident pages: the engine reserves terabytes it never touches.
                entradas.resize((fin - inicio) / pagina);
                const ssize_t bytes = pread(mapa, entradas.data(), entradas.size() * sizeof(uint64_t),
                                            off_t(inicio / pagina * sizeof(uint64_t)));
                for (ssize_t i = 0; i < bytes / ssize_t(sizeof(uint64_t)); ++i) {
                    const uint64_t e = entradas[size_t(i)];
                    const uint64_t marco = e & ((uint64_t(1) << 55) - 1);
                    if ((e >> 63) != 0 && marco != 0) {
                        marcos.push_back(marco);
                        conMarcos = true;
                    }
                }
            }
        }
    }
    if (smaps != nullptr)
        std::fclose(smaps);
    if (mapa >= 0)
        close(mapa);
    return conMarcos;
}

inline double pssMB(pid_t pid)
{
    char ruta[64], linea[256];
    std::snprintf(ruta, sizeof ruta, "/proc/%d/smaps_rollup", int(pid));
    FILE *rollup = std::fopen(ruta, "re");
    long kib = 0;
    while (rollup != nullptr && std::fgets(linea, sizeof linea, rollup) != nullptr) {
        if (std::sscanf(linea, "Pss: %ld kB", &kib) == 1)
            break;
    }
    if (rollup != nullptr)
        std::fclose(rollup);
    return double(kib) / 1024.0;
}

inline Arbol medir(pid_t raiz)
{
    Arbol arbol{0, 0, -1};
    std::vector<uint64_t> marcos;
    bool conMarcos = true;
    for (const pid_t pid : procesosDe(raiz)) {
        ++arbol.procesos;
        arbol.pss += pssMB(pid);
        conMarcos = marcosDe(pid, marcos) && conMarcos;
    }
    if (conMarcos) {
        std::sort(marcos.begin(), marcos.end());
        const auto distintos = std::unique(marcos.begin(), marcos.end()) - marcos.begin();
        arbol.unicas = double(distintos) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    }
    return arbol;
}

} // namespace memoria

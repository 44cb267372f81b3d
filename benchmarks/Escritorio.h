#pragma once

#include "ServidorPaginas.h"

#include <QtGlobal>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

// What the benchmarks of what a user sees share: a real X server, and the
// product pages served from the benchmark's own process (ServidorPaginas).

// Without a display, runs the benchmark again on a private X server with a
// window manager (tests/support/escritorio.sh), and never returns.
inline void ejecutarEnEscritorio(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("MEDIR_EN_ESCRITORIO"))
        return;
    qputenv("MEDIR_EN_ESCRITORIO", "1");
    // The script's path is given from the benchmark's own folder.
    std::error_code error;
    const std::filesystem::path programa = std::filesystem::read_symlink("/proc/self/exe", error);
    std::string escritorio = (programa.parent_path() / ESCRITORIO_SH).string();
    std::vector<char *> orden = {const_cast<char *>("bash"), escritorio.data()};
    orden.insert(orden.end(), argv, argv + argc);
    orden.push_back(nullptr);
    execvp("bash", orden.data());
    std::perror("bash");
    std::exit(1);
}

inline long long ahoraNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}


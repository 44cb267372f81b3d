// Starts a plain Qt window with the program's controls and the program's own
// window, in turns, each in its own process, on a real X server (a private
// Xvfb with a window manager when there is no display), and reports the
// medians side by side: time to the painted window; the memory of the whole
// process tree (see MemoriaArbol.h) when painted, after 5 s untouched, with
// the first product page and after 50 pages; the event loop's longest stall
// while a reference is typed at a clerk's pace (the engine warming up
// meanwhile) and from Enter to its page; and the time from Enter to the
// page. The pages come from a local server, each with a heading, a picture
// of about 200 KB and a table. The program runs twice a turn: typed into
// without a pause (the engine has not started when Enter comes), and with a
// second's pause after the first key (it has); and once more, without a
// pause, with a catalogue file stored in its data folder, which it reads and
// checks before its window.
//   medir_arranque [runs, 9 by default] [engine flags of a variant]...
// Each further argument is one more variant of the program, started with
// those Chromium flags added (QTWEBENGINE_CHROMIUM_FLAGS), in the same turns.
#include "Escritorio.h"
#include "MemoriaArbol.h"
#include "PaginasProducto.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int Paginas = 50;
constexpr int PausaTeclas = 150; // ms between keys: a brisk clerk

struct Medida
{
    double visible = -1; // s from the process start
    memoria::Arbol pintada, reposo, pagina, cincuenta;
    bool motorPintada = false, motorReposo = false; // the engine's libraries mapped
    double bloqueoReposo = -1, bloqueoTecleo = -1, bloqueoPagina = -1, bloqueoPaginas = -1; // ms
    double peticion = -1, titulo = -1, cargada = -1; // s from Enter
    double otraPagina = -1; // ms, median of the later pages
};

Medida medir(const QString &programa, const QStringList &argumentos, const QByteArray &banderas,
             PaginasProducto &servidor)
{
    servidor.olvidar();
    QProcess proceso;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    if (geteuid() == 0)
        entorno.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    if (!banderas.isEmpty())
        entorno.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QString::fromLatin1(banderas));
    proceso.setProcessEnvironment(entorno);
    proceso.setStandardErrorFile(QProcess::nullDevice()); // the engine's start-up log

    Medida m;
    bool terminado = false;
    QEventLoop bucle;
    QByteArray pendiente;
    long long inicio = 0;
    const auto ms = [](const QByteArray &campo) { return campo.toDouble(); };
    QObject::connect(&proceso, &QProcess::readyReadStandardOutput, &bucle, [&] {
        pendiente += proceso.readAllStandardOutput();
        while (pendiente.contains('\n')) {
            const qsizetype fin = pendiente.indexOf('\n');
            const QList<QByteArray> c = pendiente.left(fin).split(' ');
            pendiente.remove(0, fin + 1);
            // The window waits while its tree is measured.
            const memoria::Arbol arbol = memoria::medir(pid_t(proceso.processId()));
            if (c.value(0) == "visible") {
                m.visible = double(c.value(1).toLongLong() - inicio) / 1e9;
                m.motorPintada = c.value(2) == "1";
                m.pintada = arbol;
            } else if (c.value(0) == "reposo") {
                m.bloqueoReposo = ms(c.value(1));
                m.motorReposo = c.value(2) == "1";
                m.reposo = arbol;
                terminado = argumentos.isEmpty();
            } else if (c.value(0) == "pagina") {
                const long long intro = c.value(1).toLongLong();
                const auto desdeIntro = [intro](long long t) { return t < 0 ? -1 : double(t - intro) / 1e9; };
                m.titulo = desdeIntro(c.value(2).toLongLong());
                m.cargada = desdeIntro(c.value(3).toLongLong());
                m.peticion = desdeIntro(servidor.primeraPeticionNs());
                m.bloqueoTecleo = ms(c.value(4));
                m.bloqueoPagina = ms(c.value(5));
                m.pagina = arbol;
            } else if (c.value(0) == "paginas") {
                m.otraPagina = ms(c.value(2));
                m.bloqueoPaginas = ms(c.value(3));
                m.cincuenta = arbol;
                terminado = true;
            }
            proceso.write("\n");
        }
        if (terminado)
            bucle.quit();
    });
    QObject::connect(&proceso, &QProcess::finished, &bucle, &QEventLoop::quit);
    QTimer::singleShot(120000, &bucle, &QEventLoop::quit);

    inicio = ahoraNs();
    proceso.start(programa, argumentos);
    bucle.exec();
    proceso.kill();
    proceso.waitForFinished(10000);
    return m;
}

struct Serie
{
    QByteArray nombre;
    QByteArray banderas;
    QStringList argumentos;
    std::vector<Medida> medidas;

    template<typename F>
    [[nodiscard]] std::vector<double> valores(F campo) const
    {
        std::vector<double> v;
        for (const Medida &m : medidas) {
            const double x = campo(m);
            if (x >= 0)
                v.push_back(x);
        }
        std::sort(v.begin(), v.end());
        return v;
    }
    template<typename F>
    [[nodiscard]] double mediana(F campo) const
    {
        const std::vector<double> v = valores(campo);
        return v.empty() ? -1 : v[v.size() / 2];
    }
    template<typename F>
    [[nodiscard]] double peor(F campo) const
    {
        const std::vector<double> v = valores(campo);
        return v.empty() ? -1 : v.back();
    }
};

// One row: the value in each series, and each program's against the plain window's.
template<typename F>
void fila(const char *nombre, const char *formato, const std::vector<Serie> &series, F valor)
{
    std::printf("%-50s", nombre);
    const double plana = valor(series.front());
    for (const Serie &s : series) {
        const double x = valor(s);
        char celda[48] = "-";
        if (x >= 0 && &s != &series.front() && plana > 0) {
            char numero[32];
            std::snprintf(numero, sizeof numero, formato, x);
            std::snprintf(celda, sizeof celda, "%s (x%.2f)", numero, x / plana);
        } else if (x >= 0) {
            std::snprintf(celda, sizeof celda, formato, x);
        }
        std::printf(" %22s", celda);
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char *argv[])
{
    ejecutarEnEscritorio(argc, argv);
    QCoreApplication app(argc, argv);
    const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const QString dir = QCoreApplication::applicationDirPath();
    const QString plana = dir + QStringLiteral("/bench_ventana_plana");
    const QString programa = dir + QStringLiteral("/bench_ventana_programa");
    PaginasProducto servidor;
    const QStringList argumentos = {servidor.urlBase(), QString::number(Paginas), QString::number(PausaTeclas)};

    // A data folder holding the build's own catalogue file as a stored one.
    QTemporaryDir datos;
    if (!QFile::copy(dir + QStringLiteral("/" ARCHIVO_CATALOGO), datos.filePath(QStringLiteral("catalogo-000001.catbombas"))))
        qFatal("cannot store the catalogue file in %s", qPrintable(datos.path()));
    std::vector<Serie> series = {{"plain window", {}, {}, {}},
                                 {"program", {}, argumentos, {}},
                                 {"program, 1 s pause", {}, argumentos + QStringList{QStringLiteral("1000")}, {}},
                                 {"program, stored catalogue", {}, argumentos + QStringList{QStringLiteral("--datos"), datos.path()}, {}}};
    for (int i = 2; i < argc; ++i)
        series.push_back({QByteArray("+ ") + argv[i], argv[i], argumentos, {}});
    const QByteArray banderas = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    for (int i = 0; i < veces; ++i) {
        // In turns, each run starting from another one, so a busy moment of
        // the machine falls on all alike.
        for (size_t j = 0; j < series.size(); ++j) {
            Serie &s = series[(j + size_t(i)) % series.size()];
            const bool esPlana = &s == &series.front();
            s.medidas.push_back(medir(esPlana ? plana : programa, s.argumentos,
                                      (banderas + ' ' + s.banderas).trimmed(), servidor));
        }
        std::fprintf(stderr, "run %d of %d\n", i + 1, veces);
    }

    std::printf("On X (%s), median of %d runs each, in turns; memory of the whole process tree in MB: PSS, "
                "and each resident page counted once; %lld-byte pictures\n",
                qgetenv("DISPLAY").constData(), veces, (long long)servidor.bytesImagen());
    std::printf("%-50s", "");
    for (const Serie &s : series)
        std::printf(" %22s", s.nombre.constData());
    std::printf("\n");
    using S = const Serie &;
    using M = const Medida &;
    fila("time to the painted window (s)", "%.3f", series, [](S s) { return s.mediana([](M m) { return m.visible; }); });
    const auto memorias = [&](const char *momento, memoria::Arbol Medida::*arbol) {
        char nombre[80];
        std::snprintf(nombre, sizeof nombre, "%s: processes", momento);
        fila(nombre, "%.0f", series, [arbol](S s) { return s.mediana([arbol](M m) { return double((m.*arbol).procesos); }); });
        std::snprintf(nombre, sizeof nombre, "%s: PSS (MB)", momento);
        fila(nombre, "%.1f", series, [arbol](S s) { return s.mediana([arbol](M m) { return (m.*arbol).pss; }); });
        std::snprintf(nombre, sizeof nombre, "%s: pages counted once (MB)", momento);
        fila(nombre, "%.1f", series, [arbol](S s) { return s.mediana([arbol](M m) { return (m.*arbol).unicas; }); });
    };
    memorias("painted", &Medida::pintada);
    memorias("5 s untouched", &Medida::reposo);
    fila("runs with the engine loaded, painted or untouched", "%.0f", series, [](S s) {
        return double(std::count_if(s.medidas.begin(), s.medidas.end(),
                                    [](M m) { return m.motorPintada || m.motorReposo; }));
    });
    fila("longest stall, untouched (ms)", "%.0f", series, [](S s) { return s.mediana([](M m) { return m.bloqueoReposo; }); });
    fila("longest stall while typing (ms)", "%.0f", series, [](S s) { return s.mediana([](M m) { return m.bloqueoTecleo; }); });
    fila("  worst of all runs (ms)", "%.0f", series, [](S s) { return s.peor([](M m) { return m.bloqueoTecleo; }); });
    fila("Enter to the page's request (s)", "%.3f", series, [](S s) { return s.mediana([](M m) { return m.peticion; }); });
    fila("Enter to the page's title (s)", "%.3f", series, [](S s) { return s.mediana([](M m) { return m.titulo; }); });
    fila("Enter to the page loaded, picture too (s)", "%.3f", series, [](S s) { return s.mediana([](M m) { return m.cargada; }); });
    fila("  worst of all runs (s)", "%.3f", series, [](S s) { return s.peor([](M m) { return m.cargada; }); });
    fila("longest stall from Enter to the page (ms)", "%.0f", series, [](S s) { return s.mediana([](M m) { return m.bloqueoPagina; }); });
    memorias("first page", &Medida::pagina);
    fila("a later page, click to loaded (ms)", "%.0f", series, [](S s) { return s.mediana([](M m) { return m.otraPagina; }); });
    fila("longest stall over the later pages (ms)", "%.0f", series, [](S s) { return s.mediana([](M m) { return m.bloqueoPaginas; }); });
    memorias("50 pages", &Medida::cincuenta);
    return 0;
}

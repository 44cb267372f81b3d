// Starts the program's window and a plain Qt window with the same controls,
// alternately, each in its own process, on a real X server (a private Xvfb
// with a window manager when there is no display), and reports the medians
// side by side: time to the visible window, memory before and after the
// engine's warm-up, the longest event-loop stall meanwhile, and the time
// from a click on a pump to its page's request reaching a local server, with
// the engine cold (clicked at once) and warm (clicked after 3 s); and the
// program again with a catalogue file stored in its data folder, which it
// reads and checks before its window.
//   medir_arranque [runs, 9 by default]
#include "Escritorio.h"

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

struct Medida
{
    double visible = -1;  // s from the process start
    double antes = -1;    // MB at the visible window
    double despues = -1;  // MB 3 s later
    double bloqueo = -1;  // ms, longest stall in those 3 s
    double pagina = -1;   // s from the click to the page's request
    bool opengl = false;  // OpenGL driver mapped at the visible window
};

Medida medir(const QString &programa, const QStringList &argumentos, ServidorPaginas &servidor)
{
    servidor.olvidar();
    QProcess proceso;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    if (geteuid() == 0)
        entorno.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    proceso.setProcessEnvironment(entorno);
    proceso.setStandardErrorFile(QProcess::nullDevice()); // the engine's start-up log

    Medida m;
    long long pulsado = -1;
    QEventLoop bucle;
    QByteArray pendiente;
    const auto terminado = [&] {
        const bool conPagina = argumentos.size() > 0;
        return conPagina ? (pulsado >= 0 && servidor.primeraPeticionNs() >= 0) : m.despues >= 0;
    };
    long long inicio = 0;
    QObject::connect(&proceso, &QProcess::readyReadStandardOutput, &bucle, [&] {
        pendiente += proceso.readAllStandardOutput();
        while (pendiente.contains('\n')) {
            const int fin = pendiente.indexOf('\n');
            const QList<QByteArray> campos = pendiente.left(fin).split(' ');
            pendiente.remove(0, fin + 1);
            if (campos.value(0) == "visible") {
                m.visible = double(campos.value(3).toLongLong() - inicio) / 1e9;
                m.antes = campos.value(1).toDouble() / 1024.0;
                m.opengl = campos.value(2) == "1";
            } else if (campos.value(0) == "calentado") {
                m.despues = campos.value(1).toDouble() / 1024.0;
                m.bloqueo = campos.value(2).toDouble();
            } else if (campos.value(0) == "pulsado") {
                pulsado = campos.value(1).toLongLong();
            }
        }
        if (terminado())
            bucle.quit();
    });
    QTimer comprobar;
    QObject::connect(&comprobar, &QTimer::timeout, &bucle, [&] {
        if (terminado() || proceso.state() == QProcess::NotRunning)
            bucle.quit();
    });
    comprobar.start(5);
    QTimer::singleShot(60000, &bucle, &QEventLoop::quit);

    inicio = ahoraNs();
    proceso.start(programa, argumentos);
    bucle.exec();
    if (pulsado >= 0 && servidor.primeraPeticionNs() >= 0)
        m.pagina = double(servidor.primeraPeticionNs() - pulsado) / 1e9;
    proceso.kill();
    proceso.waitForFinished(10000);
    return m;
}

double mediana(std::vector<double> v)
{
    v.erase(std::remove(v.begin(), v.end(), -1.0), v.end());
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Serie
{
    std::vector<Medida> medidas;
    double mediana(double Medida::*campo) const
    {
        std::vector<double> valores;
        for (const Medida &m : medidas)
            valores.push_back(m.*campo);
        return ::mediana(valores);
    }
    int conOpenGL() const
    {
        return int(std::count_if(medidas.begin(), medidas.end(), [](const Medida &m) { return m.opengl; }));
    }
};

void fila(const char *nombre, const char *formato, double plana, double programa)
{
    char celdaPlana[32] = "-", celdaPrograma[32] = "-", proporcion[32] = "-";
    if (plana >= 0)
        std::snprintf(celdaPlana, sizeof celdaPlana, formato, plana);
    if (programa >= 0)
        std::snprintf(celdaPrograma, sizeof celdaPrograma, formato, programa);
    if (plana > 0 && programa >= 0)
        std::snprintf(proporcion, sizeof proporcion, "%.2f", programa / plana);
    std::printf("%-44s %12s %12s %10s\n", nombre, celdaPlana, celdaPrograma, proporcion);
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
    ServidorPaginas servidor;
    const QString base = servidor.urlBase();

    // A data folder holding the build's own catalogue file as a stored one.
    QTemporaryDir datos;
    if (!QFile::copy(dir + QStringLiteral("/" ARCHIVO_CATALOGO), datos.filePath(QStringLiteral("catalogo-000001.catbombas"))))
        qFatal("cannot store the catalogue file in %s", qPrintable(datos.path()));
    Serie planas, calientes, frias, guardadas;
    for (int i = 0; i < veces; ++i) {
        // Alternated, and in turns, so a busy moment of the machine falls on all alike.
        const auto unaPlana = [&] { planas.medidas.push_back(medir(plana, {}, servidor)); };
        const auto unPrograma = [&] { calientes.medidas.push_back(medir(programa, {base}, servidor)); };
        if (i % 2 == 0) {
            unaPlana();
            unPrograma();
        } else {
            unPrograma();
            unaPlana();
        }
        frias.medidas.push_back(medir(programa, {base, QStringLiteral("--frio")}, servidor));
        guardadas.medidas.push_back(medir(programa, {base, QStringLiteral("--datos"), datos.path()}, servidor));
        std::fprintf(stderr, "run %d of %d\n", i + 1, veces);
    }

    std::printf("Start-up on X (%s, QT_QPA_PLATFORM=%s), median of %d runs each, alternated\n",
                qgetenv("DISPLAY").constData(), qgetenv("QT_QPA_PLATFORM").constData(), veces);
    std::printf("%-44s %12s %12s %10s\n", "", "plain window", "program", "x plain");
    fila("time to the visible window (s)", "%.3f", planas.mediana(&Medida::visible),
         calientes.mediana(&Medida::visible));
    fila("... with a stored catalogue file (s)", "%.3f", planas.mediana(&Medida::visible),
         guardadas.mediana(&Medida::visible));
    fila("memory before the warm-up (MB)", "%.1f", planas.mediana(&Medida::antes), calientes.mediana(&Medida::antes));
    fila("memory after the warm-up, 3 s on (MB)", "%.1f", planas.mediana(&Medida::despues),
         calientes.mediana(&Medida::despues));
    fila("longest event-loop stall in those 3 s (ms)", "%.0f", planas.mediana(&Medida::bloqueo),
         calientes.mediana(&Medida::bloqueo));
    fila("click to the first page's request, cold (s)", "%.3f", -1, frias.mediana(&Medida::pagina));
    fila("click to the first page's request, warm (s)", "%.3f", -1, calientes.mediana(&Medida::pagina));
    std::printf("%-44s %12d %12d\n", "runs with the OpenGL driver at the window", planas.conOpenGL(),
                calientes.conOpenGL() + frias.conOpenGL());
    double peorBloqueo = 0;
    for (const Medida &m : calientes.medidas)
        peorBloqueo = std::max(peorBloqueo, m.bloqueo);
    std::printf("%-44s %12s %12.0f\n", "worst stall of all warm-ups (ms)", "", peorBloqueo);
    return 0;
}

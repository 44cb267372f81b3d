// Starts each window several times, side by side, and reports the median time
// from process start to the painted window and the memory at that moment.
//   medir_arranque [veces]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

struct Medida
{
    double segundos = 0;
    double megas = 0;
};

Medida medir(const QString &programa, const QStringList &argumentos)
{
    QProcess proceso;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    if (!entorno.contains(QStringLiteral("DISPLAY")) && !entorno.contains(QStringLiteral("WAYLAND_DISPLAY")))
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (geteuid() == 0)
        entorno.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    proceso.setProcessEnvironment(entorno);
    proceso.setProcessChannelMode(QProcess::SeparateChannels);

    QElapsedTimer reloj;
    reloj.start();
    proceso.start(programa, argumentos);
    Medida m;
    while (proceso.waitForReadyRead(30000)) {
        const QByteArray linea = proceso.readAllStandardOutput();
        if (linea.startsWith("listo ")) {
            m.segundos = double(reloj.nsecsElapsed()) / 1e9;
            m.megas = linea.mid(6).trimmed().toDouble() / 1024.0;
            break;
        }
    }
    proceso.waitForFinished(30000);
    return m;
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const QString dir = QCoreApplication::applicationDirPath();
    struct Variante
    {
        const char *nombre;
        QString programa;
        QStringList argumentos;
        std::vector<double> segundos, megas;
    };
    std::vector<Variante> variantes = {
        {"plain Qt window, same controls", dir + QStringLiteral("/bench_ventana_plana"), {}, {}, {}},
        {"program window", dir + QStringLiteral("/bench_ventana_programa"), {}, {}, {}},
        {"program window, engine at once", dir + QStringLiteral("/bench_ventana_programa"),
         {QStringLiteral("--con-motor")}, {}, {}},
    };
    for (int i = 0; i < veces; ++i) {
        for (Variante &v : variantes) {
            const Medida m = medir(v.programa, v.argumentos);
            v.segundos.push_back(m.segundos);
            v.megas.push_back(m.megas);
        }
    }
    const double baseT = mediana(variantes[0].segundos), baseM = mediana(variantes[0].megas);
    std::printf("%-34s %10s %8s %10s %8s\n", "median of runs", "shown (s)", "x plain", "RSS (MB)", "x plain");
    for (const Variante &v : variantes) {
        const double t = mediana(v.segundos), m = mediana(v.megas);
        std::printf("%-34s %10.3f %8.2f %10.1f %8.2f\n", v.nombre, t, t / baseT, m, m / baseM);
    }
    return 0;
}

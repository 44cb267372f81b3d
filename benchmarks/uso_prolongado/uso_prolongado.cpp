// Long use: heap in use (glibc's mallinfo2) after 1,000 and after 20,000
// rounds of typing in the reference box and of searching, on a real display.
// A window that keeps its memory flat shows the same figure twice. The
// window's own figures are taken with its pages in a stand-in for the web
// engine; a last row shows what the engine itself adds.
//   bench_uso_prolongado [rondas]
// Without a display it runs itself on a private X server with a window manager.
#include "UConsultarBombasAgua.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <memory>
#include <unistd.h>

namespace {

double megasEnUso()
{
    QCoreApplication::processEvents();
    malloc_trim(0);
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// Lets the window paint what the last event changed, as on screen.
void pintar()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Serves every product page from this process, as the shop's site would.
void servirPaginas(QTcpServer &servidor)
{
    servidor.listen(QHostAddress::LocalHost);
    QObject::connect(&servidor, &QTcpServer::newConnection, &servidor, [&servidor] {
        while (QTcpSocket *s = servidor.nextPendingConnection()) {
            QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
                s->readAll();
                const QByteArray pagina = "<html><body>Bomba</body></html>";
                s->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
                         + QByteArray::number(pagina.size()) + "\r\nConnection: close\r\n\r\n" + pagina);
                s->disconnectFromHost();
            });
            QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        // A real display: the cost is in painting, which the headless platform skips.
        std::vector<char *> args = {const_cast<char *>("bash"), const_cast<char *>(ESCRITORIO_SH)};
        args.insert(args.end(), argv, argv + argc);
        args.push_back(nullptr);
        execvp("bash", args.data());
        std::perror("bash");
        return 1;
    }
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    int programa = 1;
    QApplication app(programa, argv);
    const int rondas = argc > 1 ? std::max(2000, std::atoi(argv[1])) : 20000;

    QTcpServer servidor;
    servirPaginas(servidor);
    // The window alone, its pages in a stand-in for the engine; then, for
    // comparison, the web engine loading every page.
    auto crearVentana = [&servidor](const char *carpetaMotor) {
        OpcionesVentana opciones;
        opciones.urlBaseBombas = QStringLiteral("http://127.0.0.1:%1/images/bombasagua/").arg(servidor.serverPort());
        opciones.carpetaMotor = QString::fromUtf8(carpetaMotor);
        opciones.calentarMotor = false;
        auto ventana = std::make_unique<TForm1>(nullptr, opciones);
        ventana->show();
        if (!QTest::qWaitForWindowExposed(ventana.get()))
            qFatal("the window was not shown");
        return ventana;
    };
    auto tecleo = [](TForm1 &ventana) {
        auto *referencia = ventana.findChild<QComboBox *>(QStringLiteral("EReferencia"));
        referencia->setFocus();
        return [referencia](int) {
            QTest::keyClick(referencia, Qt::Key_A);
            pintar();
            QTest::keyClick(referencia, Qt::Key_Backspace);
            pintar();
        };
    };
    auto busqueda = [](TForm1 &ventana) {
        auto *referencia = ventana.findChild<QComboBox *>(QStringLiteral("EReferencia"));
        auto *buscar = ventana.findChild<QPushButton *>(QStringLiteral("Button1"));
        return [referencia, buscar](int i) {
            referencia->setEditText(i % 2 == 0 ? QStringLiteral("PA92538") : QStringLiteral("E104"));
            buscar->click();
            pintar();
        };
    };

    std::printf("%-44s %12s %12s %12s %8s\n", "heap in use (MB)", "after 1,000", "after", "rounds", "ratio");
    auto medir = [](const char *nombre, int veces, const std::function<void(int)> &ronda) {
        // A few rounds first, so caches that fill once are full before the count.
        for (int i = 0; i < 100; ++i)
            ronda(i);
        double tras1000 = 0;
        for (int i = 1; i <= veces; ++i) {
            ronda(i);
            if (i == 1000)
                tras1000 = megasEnUso();
        }
        const double alFinal = megasEnUso();
        std::printf("%-44s %12.2f %12.2f %12d %8.3f\n", nombre, tras1000, alFinal, veces, alFinal / tras1000);
        std::fflush(stdout);
    };
    {
        auto ventana = crearVentana(CARPETA_MOTOR_PRUEBA);
        medir("typing a letter and Backspace", rondas, tecleo(*ventana));
        medir("searching two references in turn", rondas, busqueda(*ventana));
    }
    {
        // The engine takes tens of milliseconds a page: fewer rounds.
        auto ventana = crearVentana(CARPETA_MOTOR_OBRA);
        medir("the same, the web engine loading each page", std::max(2000, rondas / 5), busqueda(*ventana));
    }
    return 0;
}

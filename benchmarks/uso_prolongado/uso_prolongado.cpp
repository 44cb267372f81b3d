// Long use: heap in use (glibc's mallinfo2) after 1,000 and after 20,000
// rounds of typing in the reference box and of searching, on a real display.
// A window that keeps its memory flat shows the same figure twice.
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
#include <functional>
#include <cstdlib>
#include <malloc.h>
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

struct Prueba
{
    const char *nombre;
    std::function<void(int)> ronda;
};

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
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    int programa = 1;
    QApplication app(programa, argv);
    const int rondas = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 20000;

    QTcpServer servidor;
    servirPaginas(servidor);
    OpcionesVentana opciones;
    opciones.urlBaseBombas = QStringLiteral("http://127.0.0.1:%1/images/bombasagua/").arg(servidor.serverPort());
    TForm1 ventana(nullptr, opciones);
    ventana.show();
    if (!QTest::qWaitForWindowExposed(&ventana))
        return 1;
    auto *referencia = ventana.findChild<QComboBox *>(QStringLiteral("EReferencia"));
    auto *buscar = ventana.findChild<QPushButton *>(QStringLiteral("Button1"));
    referencia->setFocus();

    const Prueba pruebas[] = {
        {"typing a letter and Backspace",
         [&](int) {
             QTest::keyClick(referencia, Qt::Key_A);
             pintar();
             QTest::keyClick(referencia, Qt::Key_Backspace);
             pintar();
         }},
        {"searching two references in turn",
         [&](int i) {
             referencia->setEditText(i % 2 == 0 ? QStringLiteral("PA92538") : QStringLiteral("E104"));
             buscar->click();
             pintar();
         }},
    };

    std::printf("%-34s %14s %14s %9s\n", "heap in use (MB) after rounds", "1,000", QByteArray::number(rondas).constData(), "ratio");
    for (const Prueba &prueba : pruebas) {
        // A few rounds first, so caches that fill once are full before the count.
        for (int i = 0; i < 100; ++i)
            prueba.ronda(i);
        double tras1000 = 0;
        for (int i = 1; i <= rondas; ++i) {
            prueba.ronda(i);
            if (i == 1000)
                tras1000 = megasEnUso();
        }
        const double alFinal = megasEnUso();
        std::printf("%-34s %14.2f %14.2f %9.3f\n", prueba.nombre, tras1000, alFinal, alFinal / tras1000);
        std::fflush(stdout);
    }
    return 0;
}

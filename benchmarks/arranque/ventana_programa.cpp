// The program's own window, started as the program starts it. With
// --con-motor the web engine is started too, as if a page were asked for at
// once, to show what starting it later saves. The engine module comes from
// the build tree.
#include "MostrarYMedir.h"
#include "NavegadorWeb.h"
#include "UConsultarBombasAgua.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    OpcionesVentana opciones;
    opciones.carpetaMotor = QStringLiteral(CARPETA_MOTOR_OBRA);
    TForm1 ventana(nullptr, std::move(opciones));
    if (QCoreApplication::arguments().contains(QStringLiteral("--con-motor"))) {
        auto *pane = ventana.findChild<NavegadorWeb *>(QStringLiteral("WebBrowser1"));
        pane->Navigate(QUrl(QStringLiteral("data:text/html,<title>listo</title>")));
        ventana.show();
        while (pane->vista()->property("title").toString() != u"listo")
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return mostrarYMedir(ventana);
}

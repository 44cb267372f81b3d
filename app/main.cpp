#include "UConsultarBombasAgua.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The browser pane's web engine needs this before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // The desktop entry gives the application its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(ID_ESCRITORIO));
    TForm1 form;
    form.show();
    return app.exec();
}

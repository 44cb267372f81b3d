#include "UConsultarBombasAgua.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The browser pane's web engine needs this before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TForm1 form;
    form.show();
    return app.exec();
}

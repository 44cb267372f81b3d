#include "ProgramFonts.h"
#include "UConsultarBombasAgua.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The program reads no command line: the toolkit gets only the program's
    // name, so none of its options applies. Its environment variables still do.
    int soloNombre = argc > 0 ? 1 : 0;
    QApplication app(soloNombre, argv);
    platform::loadProgramFonts();
    // The desktop entry gives the application its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(ID_ESCRITORIO));
    TForm1 form;
    form.show();
    return app.exec();
}

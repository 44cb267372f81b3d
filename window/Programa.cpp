#include "Programa.h"

#include "EstiloYTextos.h"
#include "ProgramFonts.h"
#include "UConsultarBombasAgua.h"

#include <QApplication>

int ejecutarPrograma(int argc, char *argv[], OpcionesVentana opciones, const std::function<void(TForm1 &)> &alMostrar)
{
    int soloNombre = argc > 0 ? 1 : 0;
    QApplication app(soloNombre, argv);
    platform::loadProgramFonts();
    // The desktop entry gives the application its name and icon.
    QGuiApplication::setDesktopFileName(opciones.idEscritorio);
    prepararEstiloYTextos();
    TForm1 form(nullptr, std::move(opciones));
    form.show();
    if (alMostrar)
        alMostrar(form);
    return app.exec();
}

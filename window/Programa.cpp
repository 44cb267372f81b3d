#include "window/Programa.h"

#include "window/CargaCatalogo.h"
#include "window/EstiloYTextos.h"
#include "platform/widgets/MessageBoxes.h"
#include "platform/widgets/ProgramFonts.h"
#include "window/UConsultarBombasAgua.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTimer>

int ejecutarPrograma(int argc, char *argv[], OpcionesVentana opciones, const std::function<void(TForm1 &)> &alMostrar)
{
    int soloNombre = argc > 0 ? 1 : 0;
    QApplication app(soloNombre, argv);
    platform::loadProgramFonts();
    // The desktop entry gives the application its name and icon.
    QGuiApplication::setDesktopFileName(opciones.idEscritorio);
    prepararEstiloYTextos();
    // The catalogue stored in the data folder, if there is one, before the
    // window reads it; then a catalogue file to load, if one was given.
    const QString aviso = CargaCatalogo::usarGuardado(
        opciones.carpetaDiario.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                                         : opciones.carpetaDiario);
    const QString archivo = opciones.archivoCatalogo;
    TForm1 form(nullptr, std::move(opciones));
    form.show();
    if (!aviso.isEmpty() || !archivo.isEmpty()) {
        QTimer::singleShot(0, &form, [&form, aviso, archivo] {
            if (!aviso.isEmpty())
                platform::ShowMessage(aviso, &form);
            if (!archivo.isEmpty())
                (void)form.cargaCatalogo()->ofrecer(archivo);
        });
    }
    if (alMostrar)
        alMostrar(form);
    return app.exec();
}

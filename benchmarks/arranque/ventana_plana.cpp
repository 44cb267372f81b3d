// A plain Qt window with the same controls as the program's, built from the
// same design, with no catalogue, no handlers and no web engine loaded.
#include "MostrarYMedir.h"
#include "ui_UConsultarBombasAgua.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget ventana;
    Ui::TForm1 ui;
    ui.setupUi(&ventana);
    medir::mostrar(ventana);
    medir::reposar();
    return 0;
}

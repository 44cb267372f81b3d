#pragma once

#include "catalogue/BombaConst.h"
#include "platform/DecimalSeparator.h"
#include "order/DiarioPedido.h"

#include <QString>

#include <functional>

// What the window is built with. The defaults are the program's own: the
// build settings, the built-in catalogue and the system's decimal separator.
struct OpcionesVentana
{
    OpcionesVentana();

    QString urlBaseBombas;
    QString emailPedidos;
    const ContenidoBombas *contenido;
    platform::DecimalSeparator::Source separadorDecimal;
    // The web engine module: its folder, absolute or from the program's
    // folder, and its file name.
    QString carpetaMotor;
    QString archivoMotor;
    // Warm the web engine up at the first sign that a page will be wanted
    // (NavegadorWeb::calentarAlUsar), so the first product page comes as
    // fast as the next ones, and a window that shows none never loads it.
    bool calentarMotor;
    // The desktop entry's id, which names the program to the desktop.
    QString idEscritorio;
    // Folder of the order's journal; empty for the user's own data folder
    // for the program.
    QString carpetaDiario;
    // Runs before each step of the journal that reaches the disk: tests stop
    // the program there, or make the disk fail.
    DiarioPedido::Gancho ganchoDiario;
    // The clock that names the journal's files; the system's when empty.
    DiarioPedido::Reloj relojDiario;
    // A catalogue file offered once the window is on screen: the program's
    // argument, as a double click on the file gives it.
    QString archivoCatalogo;
};

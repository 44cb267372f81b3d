#pragma once

#include "BombaConst.h"
#include "DecimalSeparator.h"

#include <QString>

#include <functional>

// What the window is built with. The defaults are the program's own: the
// build settings, the built-in catalogue and the system's decimal separator.
struct OpcionesVentana
{
    QString urlBaseBombas = QStringLiteral(URL_BASE_BOMBAS);
    QString emailPedidos = QStringLiteral(EMAIL_PEDIDOS);
    const ContenidoBombas *contenido = &BombasIncorporadas;
    platform::DecimalSeparator::Source separadorDecimal;
    // Folder of the web engine module; empty for the program's own library folder.
    QString carpetaMotor;
    // Warm the web engine up once the window is on screen, so the first
    // product page comes as fast as the next ones.
    bool calentarMotor = true;
    // Folder of the order's journal; empty for the user's own data folder
    // for the program.
    QString carpetaDiario;
    // Runs between writing an order line to the journal and sending it to
    // the disk: tests stop the program there.
    std::function<void()> trasEscribirDiario;
};

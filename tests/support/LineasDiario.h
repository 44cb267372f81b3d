#pragma once

#include "window/PreguntasPedido.h"
#include "VentanaPrueba.h"

#include <functional>

// A window of the journal tests: its order journaled in the given folder.
// Not shown: the caller shows it once it is ready to answer the question
// that a journal left in the folder brings.
inline std::unique_ptr<TForm1> ventanaConDiario(const QString &carpeta, DiarioPedido::Gancho gancho = {},
                                                DiarioPedido::Reloj reloj = {})
{
    OpcionesVentana opciones = opcionesPrueba(carpeta);
    opciones.ganchoDiario = std::move(gancho);
    opciones.relojDiario = std::move(reloj);
    return std::make_unique<TForm1>(nullptr, std::move(opciones));
}

// What the window's order memo and total field show.
inline QString memo(const TForm1 &ventana)
{
    return ventana.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"))->toPlainText();
}

inline QString total(const TForm1 &ventana)
{
    return ventana.findChild<QLineEdit *>(QStringLiteral("ETotalPedido"))->text();
}

// A line of an order left in a folder by the tests themselves.
inline DiarioPedido::Linea lineaFija(int n)
{
    return {QStringLiteral("R%1=K%1= 1 = %1,5").arg(n), QStringLiteral("%1,5").arg(n), u','};
}

// Adds order line n (from 1): a pump of the catalogue found by its code and
// a quantity. Some lines keep a reference text the journal must keep as it
// is: a tab, a backslash, letters beyond ASCII.
inline void anadirLineaDiario(TForm1 &ventana, int n)
{
    static const QStringList cantidades = {QStringLiteral("1"),    QStringLiteral("2"),  QStringLiteral("3,5"),
                                           QStringLiteral(",25"),  QStringLiteral("1e1"), QStringLiteral("7 "),
                                           QString(),              QStringLiteral("0,333")};
    auto *referencia = ventana.findChild<QComboBox *>(QStringLiteral("EReferencia"));
    referencia->setEditText(QString::fromUtf8(BombasIncorporadas[n % NumBombas].codigo));
    ventana.findChild<QPushButton *>(QStringLiteral("Button1"))->click();
    if (n % 4 == 3)
        referencia->setEditText(QStringLiteral("Ñ\\t\tä€=%1").arg(n));
    ventana.findChild<QLineEdit *>(QStringLiteral("ECantidad"))->setText(cantidades[n % cantidades.size()]);
    ventana.findChild<QPushButton *>(QStringLiteral("Button3"))->click();
    // What the journal's write leaves to be told opens once the click is
    // done, as the event loop runs again; nothing else of the loop runs here.
    QCoreApplication::sendPostedEvents(ventana.findChild<PreguntasPedido *>(), QEvent::MetaCall);
}

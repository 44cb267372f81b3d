#pragma once

#include <QByteArray>
#include <QList>

// The four prices of a pump of that cost in cents, as a catalogue file writes
// them (cost, DOLZ price, exchange price, internet price) and as the
// catalogue derives them: x 2.8, then x 1.5 (half a cent to the even cent),
// the DOLZ price above.
inline QList<QByteArray> preciosDe(qint64 coste)
{
    const qint64 intercambio = (28 * coste + 5) / 10;
    qint64 internet = 3 * intercambio / 2;
    if ((3 * intercambio) % 2 != 0 && internet % 2 != 0)
        ++internet;
    const auto texto = [](qint64 c) {
        return QByteArray::number(c / 100) + '.' + QByteArray::number(c % 100).rightJustified(2, '0');
    };
    return {texto(coste), texto(internet + 1000), texto(intercambio), texto(internet)};
}

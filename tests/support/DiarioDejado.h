#pragma once

#include "order/FormatoDiario.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QTest>

// Writes a journal as a window no longer running left it: its first line,
// of that version, and the given lines. Over Qt Core only: the order's own
// suite uses it too.
inline void dejarDiario(const QString &ruta, const QList<FormatoDiario::Linea> &lineas,
                        int version = FormatoDiario::Version)
{
    QByteArray datos = FormatoDiario::cabecera(version);
    for (const FormatoDiario::Linea &linea : lineas)
        datos += FormatoDiario::registro(linea);
    QFile archivo(ruta);
    QVERIFY(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(archivo.write(datos), datos.size());
}

#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <functional>

// Rectangles as the X server and the window manager have them, in the
// screen's own pixels, whatever scale the program draws at.

// The outer rectangle of a top-level window: its own area and the frame
// extents that the window manager announces on it. Null before it is framed.
inline QRect exteriorSegunX11(WId ventanaX)
{
    const QString id = QString::number(ventanaX);
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    xwininfo.waitForFinished();
    const QString info = QString::fromLatin1(xwininfo.readAllStandardOutput());
    const auto valor = [&info](const char *clave) {
        const int i = int(info.indexOf(QLatin1String(clave)));
        return i < 0 ? -1 : info.mid(i + int(qstrlen(clave))).section(u'\n', 0, 0).trimmed().toInt();
    };
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
    xprop.waitForFinished();
    const QStringList extension =
        QString::fromLatin1(xprop.readAllStandardOutput()).section(u'=', 1).split(u',', Qt::SkipEmptyParts);
    if (extension.size() != 4)
        return {};
    const int izquierda = extension[0].toInt(), derecha = extension[1].toInt(), arriba = extension[2].toInt(),
              abajo = extension[3].toInt();
    return QRect(valor("Absolute upper-left X:") - izquierda, valor("Absolute upper-left Y:") - arriba,
                 valor("Width:") + izquierda + derecha, valor("Height:") + arriba + abajo);
}

// The work area the window manager announces: the screen less its panels.
inline QRect areaDeTrabajoX11()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
    xprop.waitForFinished();
    const QStringList valores =
        QString::fromLatin1(xprop.readAllStandardOutput()).section(u'=', 1).split(u',', Qt::SkipEmptyParts);
    if (valores.size() < 4)
        return {};
    return QRect(valores[0].toInt(), valores[1].toInt(), valores[2].toInt(), valores[3].toInt());
}

// The outer rectangle once the window manager has done with the window:
// framed, where the condition wants it, and the same in two reads a tenth of
// a second apart, the program's events handled in between. Gives up after
// the limit, with the last read and a warning that says what it waited for.
inline QRect exteriorAsentadoX11(WId ventanaX, const std::function<bool(const QRect &)> &donde = {},
                                 int limiteMs = 20000)
{
    QRect anterior = exteriorSegunX11(ventanaX);
    const QDeadlineTimer limite(limiteMs);
    while (!limite.hasExpired()) {
        QTest::qWait(100);
        const QRect ahora = exteriorSegunX11(ventanaX);
        if (!ahora.isNull() && ahora == anterior && (!donde || donde(ahora)))
            return ahora;
        anterior = ahora;
    }
    qWarning("Window 0x%llx was not framed and still where it should be after %d ms (last seen at %d,%d %dx%d)",
             static_cast<unsigned long long>(ventanaX), limiteMs, anterior.x(), anterior.y(), anterior.width(),
             anterior.height());
    return anterior;
}

#pragma once

#include <QDeadlineTimer>
#include <QImage>
#include <QTest>

#include <functional>

// The screen's pixels once the window has drawn its last repaint: the toolkit
// paints on update requests posted while events are handled, so the grab is
// taken again, events handled in between, until two grabs in a row agree. A
// blinking caret changes a grab at most twice a second, so a pair agrees soon.
// Gives up after the limit, with the last grab and a warning.
inline QImage capturaEstable(const std::function<QImage()> &capturar, int limiteMs = 20000)
{
    QImage anterior = capturar();
    const QDeadlineTimer limite(limiteMs);
    while (!limite.hasExpired()) {
        QTest::qWait(50);
        QImage ahora = capturar();
        if (ahora == anterior)
            return ahora;
        anterior = std::move(ahora);
    }
    qWarning("The window's pixels were still changing after %d ms", limiteMs);
    return anterior;
}

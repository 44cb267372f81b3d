#include "platform/widgets/WindowFrame.h"

#include <QWindow>

namespace platform {

// The window manager's frame, as it tells it.
QMargins outerFrameMargins(const QWindow *window)
{
    return window->frameMargins();
}

QRect outerFrameGeometry(const QWindow *window)
{
    return window->frameMargins().isNull() ? QRect() : window->frameGeometry();
}

} // namespace platform

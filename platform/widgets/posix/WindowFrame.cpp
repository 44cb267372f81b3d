#include "WindowFrame.h"

#include <QWindow>

namespace platform {

// The window manager's frame, as it tells it.
QMargins outerFrameMargins(const QWindow *window)
{
    return window->frameMargins();
}

} // namespace platform

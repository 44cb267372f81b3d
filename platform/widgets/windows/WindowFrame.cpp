#include "platform/widgets/WindowFrame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <windows.h>

#include <cmath>

namespace platform {

// The window's rectangle around its client area, as Windows keeps them: what
// sizing a window by its outer size means on Windows.
QMargins outerFrameMargins(const QWindow *window)
{
    // Other platforms (offscreen) number their windows with ids that may
    // happen to be some Windows window's handle. Nor is a window asked for
    // its handle while it has no system window (being made anew): asking
    // would make one, and where that fails the toolkit reads a null window.
    if (QGuiApplication::platformName() != QLatin1String("windows") || window->handle() == nullptr)
        return window->frameMargins();
    const auto handle = reinterpret_cast<HWND>(window->winId());
    RECT outer{};
    RECT client{};
    POINT origin{0, 0};
    if (!IsWindow(handle) || !GetWindowRect(handle, &outer) || !GetClientRect(handle, &client)
        || !ClientToScreen(handle, &origin))
        return window->frameMargins();
    const qreal scale = window->devicePixelRatio();
    const auto logical = [scale](LONG pixels) { return static_cast<int>(std::lround(pixels / scale)); };
    return QMargins(logical(origin.x - outer.left), logical(origin.y - outer.top),
                    logical(outer.right - (origin.x + client.right)),
                    logical(outer.bottom - (origin.y + client.bottom)));
}

QRect outerFrameGeometry(const QWindow *window)
{
    if (QGuiApplication::platformName() != QLatin1String("windows") || window->handle() == nullptr)
        return window->frameMargins().isNull() ? QRect() : window->frameGeometry();
    const auto handle = reinterpret_cast<HWND>(window->winId());
    RECT outer{};
    if (!IsWindow(handle) || !GetWindowRect(handle, &outer))
        return window->frameGeometry();
    // Windows' pixels, scaled from the screen's corner, which the toolkit
    // keeps where Windows has it.
    const qreal scale = window->devicePixelRatio();
    const QPoint origen = window->screen() != nullptr ? window->screen()->geometry().topLeft() : QPoint();
    const auto logical = [scale](LONG pixels) { return static_cast<int>(std::lround(pixels / scale)); };
    return QRect(origen + QPoint(logical(outer.left - origen.x()), logical(outer.top - origen.y())),
                 QSize(logical(outer.right - outer.left), logical(outer.bottom - outer.top)));
}

} // namespace platform

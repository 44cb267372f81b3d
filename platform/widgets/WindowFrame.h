#pragma once

#include <QMargins>
#include <QRect>

class QWindow;

namespace platform {

// The frame round a shown top-level window, as the system counts it in the
// window's outer size. One implementation per system: on Windows it includes
// the borders Windows 10 and 11 leave invisible, which the window's size
// includes but Qt's frame margins leave out (workaround W10 in
// docs/workarounds.md). Null until the frame is known.
[[nodiscard]] QMargins outerFrameMargins(const QWindow *window);

// The window's outer rectangle, frame included, where the system has it,
// in the toolkit's logical pixels; null until the frame is known. On Windows
// from Windows itself (wine may place the client a pixel off from where the
// toolkit reckons it).
[[nodiscard]] QRect outerFrameGeometry(const QWindow *window);

} // namespace platform

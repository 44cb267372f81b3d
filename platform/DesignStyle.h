#pragma once

#include <QString>

namespace platform {

// The widget style the window's fixed design is drawn with, whatever style
// the desktop asks for: its sizes and paddings are the ones the design's
// fields were measured against.
[[nodiscard]] QString DesignStyleName();

} // namespace platform

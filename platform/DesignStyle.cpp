#include "DesignStyle.h"

namespace platform {

QString DesignStyleName()
{
#ifdef Q_OS_WIN
    // The system's own controls, as the window always looked there.
    return QStringLiteral("windowsvista");
#else
    // Qt's own style draws the same on every desktop, with paddings that
    // leave the narrow price fields their digits.
    return QStringLiteral("Fusion");
#endif
}

} // namespace platform

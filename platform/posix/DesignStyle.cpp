#include "DesignStyle.h"

namespace platform {

// Qt's own style draws the same on every desktop, with paddings that leave
// the narrow price fields their digits.
QString DesignStyleName()
{
    return QStringLiteral("Fusion");
}

} // namespace platform

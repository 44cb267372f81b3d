#include "DesignStyle.h"

namespace platform {

// The system's own controls, as the window always looked there.
QString DesignStyleName()
{
    return QStringLiteral("windowsvista");
}

} // namespace platform

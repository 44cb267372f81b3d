#include "platform/widgets/ProgramFonts.h"

namespace platform {

// Installed with the system's font packages, found through fontconfig.
void loadProgramFonts()
{
}

} // namespace platform

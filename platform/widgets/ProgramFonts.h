#pragma once

namespace platform {

// Makes the fonts the window's design names (DejaVu Sans Condensed,
// Liberation Sans, Liberation Mono) available to the program where the
// system does not install them. One implementation per system.
void loadProgramFonts();

} // namespace platform

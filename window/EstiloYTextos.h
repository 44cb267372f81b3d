#pragma once

// The toolkit's look and language for the whole program, set once after the
// application object exists and before any window: the design's own style
// and colours, whatever the desktop's style, colour scheme or platform theme,
// the toolkit's texts in Spanish, and the program's icon on its windows.
void prepararEstiloYTextos();

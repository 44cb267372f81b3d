#pragma once

#include "window/OpcionesVentana.h"

#include <functional>

class TForm1;

// The program from start to end: the application object, its one window
// shown, then the event loop until the window is closed; returns the exit
// code. The toolkit gets only the program's name, so none of its
// command-line options applies; its environment variables still do.
// The start-up test and benchmark start the same way, with their own engine
// folder, and get the shown window in alMostrar before the loop runs.
[[nodiscard]] int ejecutarPrograma(int argc, char *argv[], OpcionesVentana opciones = {},
                                   const std::function<void(TForm1 &)> &alMostrar = {});

#pragma once

// The window as a screen reader meets it: a frame named by its title, as a
// main window is, so that a reader's "read title" says "Form1". Qt 6.4 shows
// a plain top-level widget as a filler, which has no title to read.
// Workaround W4 in docs/workarounds.md.
class VentanaAccesible
{
public:
    // Once for the program; later calls do nothing.
    static void instalar();
};

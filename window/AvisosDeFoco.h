#pragma once

// Only real focus changes reach a screen reader. Qt 6.4 tells a reader of a
// focus change for a control that does not have the focus in two ways: a list
// view tells its new current entry as focused whenever the program sets it,
// with the focus anywhere; and a focus change is told after the focus-out
// handlers it ran, even when one of them (the exit search, with its message
// box) moved the focus elsewhere meanwhile. The reader then follows a control
// the keyboard is not in. Such notices are dropped; the rest go on as before.
class AvisosDeFoco
{
public:
    // Once for the program; later calls do nothing.
    static void instalar();
};

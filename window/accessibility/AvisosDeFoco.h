#pragma once

class QObject;

// Only real focus changes reach a screen reader, and they reach it before
// anything the new control tells. Qt 6.4 tells a reader of a focus change for
// a control that does not have the focus in two ways: a list view tells its
// new current entry as focused whenever the program sets it, with the focus
// anywhere; and a focus change is told after the focus-out handlers it ran,
// even when one of them (the exit search, with its message box) moved the
// focus elsewhere meanwhile. The reader then follows a control the keyboard is
// not in. Such notices are dropped.
//
// Qt also tells the focus change only after the controls have dealt with it:
// the exit search writes the fields, and the field that takes the focus
// selects its text, before the reader hears that the focus moved. A reader
// that meets a caret or text change of a field that is already focused moves
// to it without a word, and then has nothing to say when the focus notice
// comes. Between the focus change and its notice, text notices are dropped:
// the reader reads the field as it then is, when the notice comes.
//
// A list that takes the focus is told with its current entry, which a reader
// then speaks, as it does when the arrows move it. Workaround W5 in
// docs/workarounds.md.
//
// One action writes a dozen fields the user is not in, each with a removal,
// an insertion and caret moves, and its result's notification comes last: a
// reader that gets some eighty notices at once takes them for a flood and
// drops its queue, the result with it. The text, caret and selection notices
// of a control without the focus are dropped (a reader reads a field's text
// as it moves there), and so are those of the focus frame, which is no
// control. The rest go on as before.
class AvisosDeFoco
{
public:
    // Once for the program; later calls do nothing.
    static void instalar();

    // While it lives, the control's text, caret and selection notices are not
    // told: a change the program makes for the user's next step, which the
    // reader has read already or which is told otherwise (the reference box's
    // text selected again, the whole order selected as it is copied), would be
    // read out whole as a new selection.
    class SinTexto
    {
    public:
        explicit SinTexto(const QObject *control);
        ~SinTexto();
        SinTexto(const SinTexto &) = delete;
        SinTexto &operator=(const SinTexto &) = delete;

    private:
        const QObject *m_control;
    };
};

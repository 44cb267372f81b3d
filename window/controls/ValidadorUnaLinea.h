#pragma once

#include <QValidator>

// Keeps a one-line box to one line: text pasted or dropped into it is cut at
// its first line break, as single-line boxes do on the desktop, and the text
// around the caret stays as it was. An order line
// built from the box's text then stays one line.
class ValidadorUnaLinea : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;

    // For a box that takes several references at once: the lines of a
    // pasted text are joined by a blank instead, so none is dropped without
    // a word; breaks at either end of the pasted text are left out.
    static constexpr bool JuntarLineas = true;
    ValidadorUnaLinea(bool juntarLineas, QObject *parent)
        : QValidator(parent)
        , m_juntarLineas(juntarLineas)
    {
    }

    State validate(QString &input, int &pos) const override;

private:
    bool m_juntarLineas = false;
};

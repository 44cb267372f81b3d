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

    State validate(QString &input, int &pos) const override;
};

#pragma once

#include <QPlainTextEdit>

// Stand-in for the program's order memo: the same widget without the program.
class MemoPedido : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;
};

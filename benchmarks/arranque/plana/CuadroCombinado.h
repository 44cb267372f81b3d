#pragma once

#include <QComboBox>

// Stand-in for the program's combo box: the same widget without the program.
class CuadroCombinado : public QComboBox
{
public:
    using QComboBox::QComboBox;
};

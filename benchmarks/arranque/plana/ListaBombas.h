#pragma once

#include <QListWidget>

// Stand-in for the program's pump list: the same widget without the program.
class ListaBombas : public QListWidget
{
public:
    using QListWidget::QListWidget;
};

#pragma once

#include <QWidget>

// Stand-in for the browser pane: a plain widget in the same place.
class NavegadorWeb : public QWidget
{
public:
    using QWidget::QWidget;
};

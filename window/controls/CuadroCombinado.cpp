#include "window/controls/CuadroCombinado.h"

#include <QLineEdit>
#include <QWheelEvent>

CuadroCombinado::CuadroCombinado(QWidget *parent)
    : QComboBox(parent)
{
    // The wheel must not take the focus either: leaving the reference box searches.
    setFocusPolicy(Qt::StrongFocus);
}

void CuadroCombinado::focusInEvent(QFocusEvent *event)
{
    QComboBox::focusInEvent(event);
    if (QLineEdit *texto = lineEdit())
        texto->selectAll();
}

void CuadroCombinado::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    emit focoPerdido(event->reason());
}

void CuadroCombinado::wheelEvent(QWheelEvent *event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

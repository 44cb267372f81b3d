#include "ListaBombas.h"

#include <QMouseEvent>

ListaBombas::ListaBombas(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void ListaBombas::mouseReleaseEvent(QMouseEvent *event)
{
    QListWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()) != nullptr)
        emit pulsadaPorUsuario();
}

void ListaBombas::keyPressEvent(QKeyEvent *event)
{
    const int antes = currentRow();
    const bool seleccionadaAntes = !selectedItems().isEmpty();
    QListWidget::keyPressEvent(event);
    if (currentRow() != antes || (!seleccionadaAntes && !selectedItems().isEmpty()))
        emit pulsadaPorUsuario();
}

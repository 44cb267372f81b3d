#include "window/controls/ListaBombas.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Draws an entry's text from the entry's left edge, without the style's
// margins, so the widest entry, "No se encuentran", fits the narrow list.
class TextoAlBorde : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opcion = option;
        initStyleOption(&opcion, index);
        const QString texto = opcion.text;
        opcion.text.clear();
        const QWidget *lista = opcion.widget;
        QStyle *estilo = lista != nullptr ? lista->style() : QApplication::style();
        estilo->drawControl(QStyle::CE_ItemViewItem, &opcion, painter, lista);

        const bool seleccionada = opcion.state.testFlag(QStyle::State_Selected);
        const QPalette::ColorGroup grupo = !opcion.state.testFlag(QStyle::State_Enabled) ? QPalette::Disabled
                                           : opcion.state.testFlag(QStyle::State_Active) ? QPalette::Active
                                                                                         : QPalette::Inactive;
        painter->save();
        painter->setFont(opcion.font);
        painter->setPen(opcion.palette.color(grupo, seleccionada ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(opcion.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, texto);
        painter->restore();
    }

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize tamano = QStyledItemDelegate::sizeHint(option, index);
        tamano.setWidth(option.fontMetrics.horizontalAdvance(index.data().toString()));
        return tamano;
    }
};

} // namespace

ListaBombas::ListaBombas(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new TextoAlBorde(this));
    connect(model(), &QAbstractItemModel::rowsInserted, this, &ListaBombas::numerar);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &ListaBombas::numerar);
}

// A reader tells an entry's description after its text.
void ListaBombas::numerar()
{
    const int n = count();
    for (int i = 0; i < n; ++i)
        item(i)->setData(Qt::AccessibleDescriptionRole, QStringLiteral("%1 de %2").arg(i + 1).arg(n));
}

int ListaBombas::filaSeleccionada() const
{
    const QList<QListWidgetItem *> seleccion = selectedItems();
    return seleccion.isEmpty() ? -1 : row(seleccion.front());
}

int ListaBombas::filaEn(QPoint global) const
{
    const QPoint punto = viewport()->mapFromGlobal(global);
    if (!viewport()->rect().contains(punto))
        return -1;
    const QModelIndex indice = indexAt(punto);
    return indice.isValid() ? indice.row() : -1;
}

QItemSelectionModel::SelectionFlags ListaBombas::selectionCommand(const QModelIndex &index,
                                                                  const QEvent *event) const
{
    // No click off the entries, Ctrl+click or Ctrl+Space takes the selection away.
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    return QListWidget::selectionCommand(index, event) & ~QItemSelectionModel::Toggle
           & ~QItemSelectionModel::Deselect;
}

void ListaBombas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    if (event->buttons() == event->button())
        m_filaAlPulsar = filaSeleccionada();
    QListWidget::mousePressEvent(event);
}

void ListaBombas::mouseMoveEvent(QMouseEvent *event)
{
    // Dragging with another button picks nothing either.
    if (m_filaAlPulsar == -2 && event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    QListWidget::mouseMoveEvent(event);
}

void ListaBombas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_filaAlPulsar == -2) {
        event->accept();
        return;
    }
    QListWidget::mouseReleaseEvent(event);
    const int antes = m_filaAlPulsar;
    m_filaAlPulsar = -2;
    const int fila = filaSeleccionada();
    // Dragged to another entry and released anywhere, or clicked on the selected one.
    if (fila >= 0 && (fila != antes || itemAt(event->position().toPoint()) == item(fila)))
        emit pulsadaPorUsuario();
}

void ListaBombas::keyPressEvent(QKeyEvent *event)
{
    const int antes = filaSeleccionada();
    QListWidget::keyPressEvent(event);
    if (filaSeleccionada() != antes && filaSeleccionada() >= 0)
        emit pulsadaPorUsuario();
}

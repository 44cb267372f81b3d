#include "window/accessibility/MarcoFoco.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr int Grosor = 2;
constexpr QColor ColorMarco(0x00, 0x00, 0x00);

} // namespace

MarcoFoco::MarcoFoco(QWidget *control)
    : QFocusFrame(control)
    , m_ventana(control->window())
{
    hide();
    control->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &MarcoFoco::seguirFoco);
}

// The frame lies inside the control, over the children that fill it (the
// page in the pane, the entries of the list), so it takes no room from the
// controls beside it.
void MarcoFoco::seguirFoco()
{
    QWidget *control = QApplication::focusWidget();
    while (control != nullptr && !control->isWindow() && control->parentWidget() != m_ventana)
        control = control->parentWidget();
    if (control == nullptr || control->isWindow()) {
        hide();
        return;
    }
    if (parentWidget() != control) {
        if (parentWidget() != nullptr)
            parentWidget()->removeEventFilter(this);
        setParent(control);
        // The window may scale its controls while one has the focus.
        control->installEventFilter(this);
    }
    const QRect todo = control->rect();
    setGeometry(todo);
    setMask(QRegion(todo).subtracted(QRegion(todo.adjusted(Grosor, Grosor, -Grosor, -Grosor))));
    raise();
    show();
}

bool MarcoFoco::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        seguirFoco();
    return QFocusFrame::eventFilter(watched, event);
}

void MarcoFoco::paintEvent(QPaintEvent *)
{
    QPainter pintor(this);
    pintor.fillRect(rect(), ColorMarco);
}

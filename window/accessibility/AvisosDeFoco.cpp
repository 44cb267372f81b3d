#include "window/accessibility/AvisosDeFoco.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusFrame>
#include <QList>
#include <QListView>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

QAccessible::UpdateHandler anterior = nullptr;

// The control of the last focus notice the reader got.
QPointer<QWidget> anunciado;

// The controls whose text notices are held back now (AvisosDeFoco::SinTexto).
QList<const QObject *> callados;

bool focoQueNoEs(const QAccessibleEvent *aviso)
{
    if (aviso->type() != QAccessible::Focus)
        return false;
    const auto *control = qobject_cast<const QWidget *>(aviso->object());
    // Menus and drop-down lists tell their entries while the focus stays in
    // the control that opened them; the web page tells its own elements.
    return control != nullptr && control->window()->windowType() != Qt::Popup && !control->hasFocus();
}

bool esAvisoDeTexto(const QAccessibleEvent *aviso)
{
    switch (aviso->type()) {
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
        return true;
    default:
        return false;
    }
}

// The control that is taking the focus, from the focus-in event it gets
// until its notice has gone (which Qt sends once the event is handled).
QPointer<QWidget> tomandoFoco;

class VigiaFoco : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType() && tomandoFoco == nullptr) {
            tomandoFoco = static_cast<QWidget *>(watched);
            QTimer::singleShot(0, this, [] { tomandoFoco = nullptr; });
        }
        return false;
    }
};

// A caret or text notice of the program's controls while the focus has moved
// and the reader has not been told yet: the control told last has the focus
// no more, or, with none told yet or the one told gone (the window's first
// focus, the focus back from a closed box), the focus is just coming. The
// web page's own elements are no widgets and tell their changes as they come.
bool textoAntesDelFoco(const QAccessibleEvent *aviso)
{
    if (!esAvisoDeTexto(aviso))
        return false;
    const QWidget *foco = QApplication::focusWidget();
    return qobject_cast<const QWidget *>(aviso->object()) != nullptr && foco != nullptr && foco != anunciado
           && (anunciado != nullptr || tomandoFoco != nullptr);
}

// A field without the focus: its changes tell a reader nothing. The field
// that has the focus, the web page's own elements (no widgets) and the
// entries of a drop-down list go on telling.
bool textoSinFoco(const QAccessibleEvent *aviso)
{
    if (!esAvisoDeTexto(aviso))
        return false;
    if (callados.contains(aviso->object()))
        return true;
    const auto *control = qobject_cast<const QWidget *>(aviso->object());
    return control != nullptr && control->window()->windowType() != Qt::Popup && !control->hasFocus();
}

// The focus frame is drawn around the control with the focus and moves with
// it: four notices at every focus change.
bool esMarcoFoco(const QAccessibleEvent *aviso)
{
    return qobject_cast<const QFocusFrame *>(aviso->object()) != nullptr;
}

void avisar(QAccessibleEvent *aviso)
{
    if (focoQueNoEs(aviso) || textoAntesDelFoco(aviso) || textoSinFoco(aviso) || esMarcoFoco(aviso))
        return;
    // A list that takes the focus tells its current entry, as its arrows do;
    // Qt 6.4 tells only the list, and a reader says how many entries it has.
    if (aviso->type() == QAccessible::Focus && aviso->child() < 0) {
        if (auto *lista = qobject_cast<QListView *>(aviso->object()); lista != nullptr) {
            if (const QModelIndex actual = lista->currentIndex(); actual.isValid()) {
                QAccessibleEvent entrada(lista, QAccessible::Focus);
                entrada.setChild(actual.row());
                avisar(&entrada);
                return;
            }
        }
    }
    if (aviso->type() == QAccessible::Focus) {
        // An element of the web page tells the focus that its view has; the
        // entries of a menu or drop-down list, the focus of the control that
        // opened it, where it stays.
        auto *control = qobject_cast<QWidget *>(aviso->object());
        if (control == nullptr)
            anunciado = QApplication::focusWidget();
        else if (control->window()->windowType() != Qt::Popup)
            anunciado = control;
    }
    if (anterior != nullptr) {
        anterior(aviso);
        return;
    }
    // Where QAccessible::updateAccessibility sends it when no handler is
    // installed, which Qt offers no public way to reach: workaround W2 in
    // docs/workarounds.md.
    if (QPlatformIntegration *plataforma = QGuiApplicationPrivate::platformIntegration()) {
        if (QPlatformAccessibility *accesibilidad = plataforma->accessibility())
            accesibilidad->notifyAccessibilityUpdate(aviso);
    }
}

} // namespace

void AvisosDeFoco::instalar()
{
    static const bool instalado = [] {
        anterior = QAccessible::installUpdateHandler(&avisar);
        qApp->installEventFilter(new VigiaFoco(qApp));
        return true;
    }();
    Q_UNUSED(instalado);
}

AvisosDeFoco::SinTexto::SinTexto(const QObject *control)
    : m_control(control)
{
    callados.append(m_control);
}

AvisosDeFoco::SinTexto::~SinTexto()
{
    callados.removeOne(m_control);
}

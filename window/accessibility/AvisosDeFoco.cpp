#include "AvisosDeFoco.h"

#include <QAccessible>
#include <QApplication>
#include <QListView>
#include <QPointer>
#include <QWidget>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

QAccessible::UpdateHandler anterior = nullptr;

// The control of the last focus notice the reader got.
QPointer<QWidget> anunciado;

bool focoQueNoEs(const QAccessibleEvent *aviso)
{
    if (aviso->type() != QAccessible::Focus)
        return false;
    const auto *control = qobject_cast<const QWidget *>(aviso->object());
    // Menus and drop-down lists tell their entries while the focus stays in
    // the control that opened them; the web page tells its own elements.
    return control != nullptr && control->window()->windowType() != Qt::Popup && !control->hasFocus();
}

// A caret or text notice of the program's controls while the focus has moved
// and the reader has not been told yet. The web page's own elements are no
// widgets and tell their changes as they come.
bool textoAntesDelFoco(const QAccessibleEvent *aviso)
{
    switch (aviso->type()) {
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
        break;
    default:
        return false;
    }
    const QWidget *foco = QApplication::focusWidget();
    return qobject_cast<const QWidget *>(aviso->object()) != nullptr && foco != nullptr && anunciado != nullptr
           && foco != anunciado;
}

void avisar(QAccessibleEvent *aviso)
{
    if (focoQueNoEs(aviso) || textoAntesDelFoco(aviso))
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
    // installed, which Qt offers no public way to reach: workaround W2 of the
    // README's register.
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
        return true;
    }();
    Q_UNUSED(instalado);
}

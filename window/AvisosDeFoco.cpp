#include "AvisosDeFoco.h"

#include <QAccessible>
#include <QWidget>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

QAccessible::UpdateHandler anterior = nullptr;

bool focoQueNoEs(const QAccessibleEvent *aviso)
{
    if (aviso->type() != QAccessible::Focus)
        return false;
    const auto *control = qobject_cast<const QWidget *>(aviso->object());
    // Menus and drop-down lists tell their entries while the focus stays in
    // the control that opened them; the web page tells its own elements.
    return control != nullptr && control->window()->windowType() != Qt::Popup && !control->hasFocus();
}

void avisar(QAccessibleEvent *aviso)
{
    if (focoQueNoEs(aviso))
        return;
    if (anterior != nullptr) {
        anterior(aviso);
        return;
    }
    // Where QAccessible::updateAccessibility sends it when no handler is installed.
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

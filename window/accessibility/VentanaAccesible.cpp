#include "window/accessibility/VentanaAccesible.h"

#include "window/accessibility/FabricaAccesible.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

QAccessibleInterface *fabricaVentana(const QString &clase, QObject *objeto)
{
    if (clase == u"TForm1") {
        if (auto *ventana = qobject_cast<QWidget *>(objeto); ventana != nullptr && ventana->isWindow())
            return new QAccessibleWidget(ventana, QAccessible::Window);
    }
    return nullptr;
}

} // namespace

void VentanaAccesible::instalar()
{
    instalarFabricaAccesible<&fabricaVentana>();
}

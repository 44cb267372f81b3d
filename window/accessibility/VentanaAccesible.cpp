#include "VentanaAccesible.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

QAccessibleInterface *fabrica(const QString &clase, QObject *objeto)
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
    static const bool instalada = [] {
        QAccessible::installFactory(&fabrica);
        return true;
    }();
    Q_UNUSED(instalada);
}

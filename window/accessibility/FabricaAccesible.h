#pragma once

#include <QAccessible>

// Installs an accessibility factory the first time it is called. Qt keeps
// every factory it is given and asks them all, the latest first, for each
// widget a reader meets: one installed again would be asked again, for
// nothing. Each factory has its own "once".
template<QAccessible::InterfaceFactory fabrica>
void instalarFabricaAccesible()
{
    static const bool instalada = [] {
        QAccessible::installFactory(fabrica);
        return true;
    }();
    Q_UNUSED(instalada);
}

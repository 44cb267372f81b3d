/*
 * Takes the folder's lock, treating every outcome except HeldElsewhere as success.
 */
#include "order/ReservaCarpeta.h"

bool ReservaCarpeta::tomar(const QString &carpeta)
{
    return m_bloqueo.lockFolder(carpeta) != platform::LockedFile::Opened::HeldElsewhere;
}

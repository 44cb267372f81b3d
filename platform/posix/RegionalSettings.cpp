#include "RegionalSettings.h"

#include <QLocale>

namespace platform {

// On Linux the locale comes from the environment, fixed for the process; a
// change reaches the application, if at all, as a LocaleChange event.
class RegionalSettings::Listener
{
};

RegionalSettings::RegionalSettings(QObject *parent)
    : QObject(parent)
{
}

RegionalSettings::~RegionalSettings() = default;

QChar RegionalSettings::decimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

} // namespace platform

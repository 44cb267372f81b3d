#include "platform/RegionalSettings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>

namespace platform {

// On Linux the locale comes from the environment, fixed for the process; a
// change reaches the application, if at all, as a LocaleChange event sent to
// the application object, which Qt then passes on to the top-level windows.
// The application object is watched here, so no window has to pass it on.
class RegionalSettings::Listener : public QObject
{
public:
    explicit Listener(RegionalSettings *owner)
        : QObject(owner)
        , m_owner(owner)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::LocaleChange)
            emit m_owner->changed();
        return false; // the windows get it too
    }

private:
    RegionalSettings *m_owner;
};

RegionalSettings::RegionalSettings(QObject *parent)
    : QObject(parent)
{
    if (auto *app = QCoreApplication::instance()) {
        m_listener = new Listener(this);
        app->installEventFilter(m_listener);
    }
}

// The listener is a child: deleting it removes its filter.
RegionalSettings::~RegionalSettings() = default;

QChar RegionalSettings::decimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

} // namespace platform

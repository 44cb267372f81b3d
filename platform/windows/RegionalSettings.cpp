#include "platform/RegionalSettings.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QLocale>

#include <windows.h>

#include <cwchar>

namespace platform {

// Windows announces a change of the regional settings to every top-level
// window with WM_SETTINGCHANGE naming the "intl" section. Qt 6.4 turns it
// into no event, so the application's native messages are watched instead:
// workaround W9 in docs/workarounds.md.
class RegionalSettings::Listener : public QAbstractNativeEventFilter
{
public:
    explicit Listener(RegionalSettings *owner)
        : m_owner(owner)
    {
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "windows_generic_MSG")
            return false;
        const auto *msg = static_cast<const MSG *>(message);
        if (msg->message == WM_SETTINGCHANGE && msg->lParam != 0
            && std::wcscmp(reinterpret_cast<const wchar_t *>(msg->lParam), L"intl") == 0)
            emit m_owner->changed();
        return false; // others may want it too
    }

private:
    RegionalSettings *m_owner;
};

RegionalSettings::RegionalSettings(QObject *parent)
    : QObject(parent)
{
    if (auto *app = QCoreApplication::instance()) {
        m_listener = new Listener(this);
        app->installNativeEventFilter(m_listener);
    }
}

RegionalSettings::~RegionalSettings()
{
    if (m_listener != nullptr) {
        if (auto *app = QCoreApplication::instance())
            app->removeNativeEventFilter(m_listener);
        delete m_listener;
    }
}

// Straight from the user's settings: what Qt keeps of the system locale is
// not guaranteed to follow a change made while the program runs.
QChar RegionalSettings::decimalSeparator()
{
    wchar_t separator[8] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) > 1)
        return QChar(static_cast<char16_t>(separator[0]));
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

} // namespace platform

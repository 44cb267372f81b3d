#pragma once

#include <QChar>
#include <QObject>

namespace platform {

// The user's regional settings as the operating system keeps them. One
// implementation per system.
class RegionalSettings : public QObject
{
    Q_OBJECT

public:
    // Starts listening for the system's announcements of a change.
    explicit RegionalSettings(QObject *parent = nullptr);
    ~RegionalSettings() override;

    // The user's decimal separator, read from the system now.
    [[nodiscard]] static QChar decimalSeparator();

signals:
    // The system announced that the user changed the regional settings: on
    // Linux the application's LocaleChange event, on Windows the system's
    // own message, of which Qt makes no event.
    void changed();

private:
    class Listener;
    Listener *m_listener = nullptr;
};

} // namespace platform

#pragma once

#include <QChar>
#include <QObject>

#include <functional>

namespace platform {

// The user's regional decimal separator: read when created and read again
// whenever the application is told that the regional settings changed
// (QEvent::LocaleChange sent to the application object, or the system's own
// announcement, see RegionalSettings).
class DecimalSeparator : public QObject
{
    Q_OBJECT

public:
    using Source = std::function<QChar()>;

    // The default source is the user's regional settings.
    explicit DecimalSeparator(QObject *parent = nullptr, Source source = {});

    [[nodiscard]] QChar value() const { return m_value; }
    void reload();

    [[nodiscard]] static QChar fromSystemLocale();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Source m_source;
    QChar m_value;
};

} // namespace platform

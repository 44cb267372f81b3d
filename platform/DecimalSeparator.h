#pragma once

#include <QChar>
#include <QObject>

#include <functional>

namespace platform {

// The user's regional decimal separator: read when created, and read again
// on the system's announcement of new regional settings (see
// RegionalSettings), or when the owner calls reload().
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

private:
    Source m_source;
    QChar m_value;
};

} // namespace platform

#pragma once

#include <QString>

#include <exception>

namespace platform {

// Base of the errors that end an event handler and are reported in the
// application's error box.
class Exception : public std::exception
{
public:
    explicit Exception(QString message);

    [[nodiscard]] const QString &message() const noexcept { return m_message; }
    [[nodiscard]] const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A text that is not a number, or a number beyond the range of long double.
class ConversionError : public Exception
{
public:
    using Exception::Exception;
};

// A computed value beyond the range of long double (never shown as "INF").
class OverflowError : public Exception
{
public:
    using Exception::Exception;
};

} // namespace platform

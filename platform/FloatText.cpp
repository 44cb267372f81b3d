#include "platform/FloatText.h"

#include "platform/CNumberLocale.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

namespace {

constexpr int kSignificantDigits = 15;
// Enough digits to see past the 15th and tell a true tie from a near one.
constexpr int kProbeDigits = 40;
// Fixed notation covers decimal exponents [-4, 15) of the rounded value.
constexpr int kLowestFixedExponent = -4;
constexpr int kFirstExponentOfLargeValues = 15;

// The rounded significant digits of a positive value: d1.d2d3... * 10^exponent.
struct DecimalDigits
{
    std::array<char, kSignificantDigits> digits{};
    int count = 0;
    int exponent = 0;
};

// Upper bound of the significant digits in the exact decimal expansion of a
// positive finite value: value = M * 2^(e - 64) with M below 2^64, and for a
// negative power k the expansion is M * 5^k / 10^k.
int exactDigitBound(long double magnitude)
{
    int binaryExponent = 0;
    static_cast<void>(std::frexp(magnitude, &binaryExponent));
    const int fractionBits = 64 - binaryExponent;
    if (fractionBits <= 0)
        return binaryExponent * 30103 / 100000 + 2;
    return 22 + fractionBits * 699 / 1000;
}

// Writes the value rounded (to nearest) to `digits` significant digits
// into buffer as "d.ddde+x" and returns the digits without the point.
std::string_view printScientific(long double magnitude, int digits, char *buffer,
                                 std::size_t size, int &exponent)
{
    int written = 0;
    {
        const CNumberLocale cNumbers;
        written = std::snprintf(buffer, size, "%.*Le", digits - 1, magnitude);
    }
    std::string_view text(buffer, static_cast<std::size_t>(written));
    const std::size_t e = text.find('e');
    exponent = std::atoi(buffer + e + 1);
    // Drop the point after the first digit by moving that digit over it.
    if (e > 1) {
        buffer[1] = buffer[0];
        return text.substr(1, e - 1);
    }
    return text.substr(0, e);
}

// A "5" followed by zeros only past the 15th digit of a rounded expansion
// may come from a value just below the tie as well as from the tie itself.
bool mayBeTie(std::string_view digits)
{
    if (digits.size() <= kSignificantDigits || digits[kSignificantDigits] != '5')
        return false;
    return digits.find_first_not_of('0', kSignificantDigits + 1) == std::string_view::npos;
}

DecimalDigits roundToSignificant(long double magnitude)
{
    std::array<char, kProbeDigits + 16> probe{};
    std::unique_ptr<char[]> exact;
    int exponent = 0;
    const int exactDigits = exactDigitBound(magnitude);
    std::string_view digits;
    if (exactDigits <= kProbeDigits) {
        digits = printScientific(magnitude, exactDigits, probe.data(), probe.size(), exponent);
    } else {
        digits = printScientific(magnitude, kProbeDigits, probe.data(), probe.size(), exponent);
        if (mayBeTie(digits)) {
            const std::size_t size = static_cast<std::size_t>(exactDigits) + 16;
            exact = std::make_unique<char[]>(size);
            digits = printScientific(magnitude, exactDigits, exact.get(), size, exponent);
        }
    }

    // The digits are now either exact or far enough from a tie: a 16th
    // digit of 5 or more rounds away from zero.
    DecimalDigits result;
    result.exponent = exponent;
    const std::size_t kept = std::min<std::size_t>(digits.size(), kSignificantDigits);
    for (std::size_t i = 0; i < kept; ++i)
        result.digits[i] = digits[i];
    result.count = static_cast<int>(kept);
    if (digits.size() > kSignificantDigits && digits[kSignificantDigits] >= '5') {
        int i = kSignificantDigits - 1;
        while (i >= 0 && result.digits[i] == '9') {
            result.digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++result.digits[i];
        } else {
            result.digits[0] = '1';
            ++result.exponent;
        }
    }
    while (result.count > 1 && result.digits[result.count - 1] == '0')
        --result.count;
    return result;
}

void appendDigits(QString &text, const char *digits, int count)
{
    for (int i = 0; i < count; ++i)
        text += QLatin1Char(digits[i]);
}

} // namespace

QString FloatToStr(long double value, QChar decimalSeparator)
{
    if (!std::isfinite(value))
        throw OverflowError(QStringLiteral("Floating point overflow"));
    if (value == 0.0L)
        return QStringLiteral("0");

    const DecimalDigits rounded = roundToSignificant(std::fabs(value));
    const char *digits = rounded.digits.data();
    const int count = rounded.count;
    const int exponent = rounded.exponent;

    QString text;
    text.reserve(kSignificantDigits + 8);
    if (std::signbit(value))
        text += QLatin1Char('-');

    if (exponent >= kLowestFixedExponent && exponent < kFirstExponentOfLargeValues) {
        if (exponent >= 0) {
            const int integerDigits = exponent + 1;
            appendDigits(text, digits, std::min(count, integerDigits));
            for (int i = count; i < integerDigits; ++i)
                text += QLatin1Char('0');
            if (count > integerDigits) {
                text += decimalSeparator;
                appendDigits(text, digits + integerDigits, count - integerDigits);
            }
        } else {
            text += QLatin1Char('0');
            text += decimalSeparator;
            for (int i = exponent + 1; i < 0; ++i)
                text += QLatin1Char('0');
            appendDigits(text, digits, count);
        }
        return text;
    }

    text += QLatin1Char(digits[0]);
    if (count > 1) {
        text += decimalSeparator;
        appendDigits(text, digits + 1, count - 1);
    }
    text += QLatin1Char('E');
    text += QString::number(exponent);
    return text;
}

long double StrToFloat(const QString &text, QChar decimalSeparator)
{
    const auto fail = [&text]() {
        return ConversionError(
            QStringLiteral("'%1' is not a valid floating point value").arg(text));
    };
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };

    // The accepted text is rewritten for strtold: sign, digits, '.' point,
    // exponent. The leading "0" gives "," and ",5" a digit before the point.
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(text.size()) + 2);

    const QChar *p = text.constData();
    const QChar *const end = p + text.size();
    while (p != end && *p == u' ')
        ++p;
    if (p != end && (*p == u'+' || *p == u'-'))
        ascii += static_cast<char>((p++)->unicode());
    ascii += '0';

    bool hasMantissa = false;
    for (; p != end && isDigit(*p); ++p) {
        ascii += static_cast<char>(p->unicode());
        hasMantissa = true;
    }
    if (p != end && *p == decimalSeparator) {
        ++p;
        hasMantissa = true;
        ascii += '.';
        for (; p != end && isDigit(*p); ++p)
            ascii += static_cast<char>(p->unicode());
    }
    if (!hasMantissa)
        throw fail();

    if (p != end && (*p == u'E' || *p == u'e')) {
        ++p;
        ascii += 'e';
        if (p != end && (*p == u'+' || *p == u'-'))
            ascii += static_cast<char>((p++)->unicode());
        if (p == end || !isDigit(*p))
            throw fail();
        for (; p != end && isDigit(*p); ++p)
            ascii += static_cast<char>(p->unicode());
    }
    while (p != end && *p == u' ')
        ++p;
    if (p != end)
        throw fail();

    char *parsedEnd = nullptr;
    long double value = 0;
    {
        const CNumberLocale cNumbers;
        value = std::strtold(ascii.c_str(), &parsedEnd);
    }
    if (parsedEnd != ascii.c_str() + ascii.size() || std::isinf(value))
        throw fail();
    return value;
}

long double ReadNumber(const QString &fieldText, QChar decimalSeparator)
{
    return StrToFloat(QLatin1Char('0') + fieldText, decimalSeparator);
}

} // namespace platform

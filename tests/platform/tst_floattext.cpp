#include "platform/CNumberLocale.h"
#include "platform/Exceptions.h"
#include "platform/FloatText.h"

#include <QRandomGenerator>
#include <QTest>

#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <string>

using platform::ConversionError;
using platform::FloatToStr;
using platform::ReadNumber;
using platform::OverflowError;
using platform::StrToFloat;

namespace {

constexpr QChar kComma = u',';
constexpr QChar kPoint = u'.';

// Rows are written for the decimal comma. Each runs again for the decimal
// point with ',' and '.' swapped, so "the other separator" stays the other one.
QString mirrored(QString text)
{
    for (QChar &c : text) {
        if (c == kComma)
            c = kPoint;
        else if (c == kPoint)
            c = kComma;
    }
    return text;
}

// Where the C++ library writes a long double through the C library's printf
// (MinGW), the point is the C locale's: the helpers below run in the "C" one.

// Bit-exact and readable on failure: hexadecimal digits plus a decimal approximation.
QString exact(long double value)
{
    char hex[64] = {};
    char dec[64] = {};
    const platform::CNumberLocale cNumbers;
    static_cast<void>(std::to_chars(hex, hex + sizeof hex - 1, value, std::chars_format::hex));
    static_cast<void>(std::to_chars(dec, dec + sizeof dec - 1, value, std::chars_format::general, 21));
    return QStringLiteral("%1 (%2)").arg(QLatin1String(hex), QLatin1String(dec));
}

// The value rounded to 15 significant digits by the C++ library, read back by
// the C library (std::from_chars refuses subnormals, and with MinGW reads
// through a double).
long double roundedTo15Digits(long double value)
{
    char text[64] = {};
    const platform::CNumberLocale cNumbers;
    static_cast<void>(std::to_chars(text, text + sizeof text - 1, value, std::chars_format::scientific, 14));
    return std::strtold(text, nullptr);
}

// 21 significant digits tell every long double from its neighbours.
QString printed21Digits(long double value, QChar separator)
{
    char text[64] = {};
    {
        const platform::CNumberLocale cNumbers;
        std::snprintf(text, sizeof text, "%.20Le", value);
    }
    QString result = QString::fromLatin1(text);
    result.replace(u'.', separator);
    return result;
}

// Whether a reader that goes through a double would get the value.
bool fitsInDouble(long double value)
{
    return static_cast<long double>(static_cast<double>(value)) == value;
}

QString longDigits(const QString &head, qsizetype totalDigits, QChar fill, const QString &tail = {})
{
    return head + QString(totalDigits - head.size() - tail.size(), fill) + tail;
}

void addFormatRow(const char *tag, long double value, const QString &commaText)
{
    QTest::addRow("%s/comma", tag) << value << kComma << commaText;
    QTest::addRow("%s/point", tag) << value << kPoint << mirrored(commaText);
}

void addReadRow(const char *tag, const QString &commaText, long double value)
{
    QTest::addRow("%s/comma", tag) << commaText << kComma << value;
    QTest::addRow("%s/point", tag) << mirrored(commaText) << kPoint << value;
}

void addRejectRow(const char *tag, const QString &commaText)
{
    QTest::addRow("%s/comma", tag) << commaText << kComma;
    QTest::addRow("%s/point", tag) << mirrored(commaText) << kPoint;
}

void addMessageRow(const char *tag, const QString &commaText, const QString &commaMessage)
{
    QTest::addRow("%s/comma", tag) << commaText << kComma << commaMessage;
    QTest::addRow("%s/point", tag) << mirrored(commaText) << kPoint << mirrored(commaMessage);
}

} // namespace

class TestFloatText : public QObject
{
    Q_OBJECT

private slots:
    // Number text.
    void floatToStr_data();
    void floatToStr();
    void floatToStrRejectsNonFinite_data();
    void floatToStrRejectsNonFinite();
    void roundTrip_data();
    void roundTrip();
    void readBack_data();
    void readBack();
    void cRuntimeLocale_data();
    void cRuntimeLocale();

    // Number reading.
    void strToFloat_data();
    void strToFloat();
    void strToFloatRejects_data();
    void strToFloatRejects();
    void errorMessage_data();
    void errorMessage();
    void leerNumero_data();
    void leerNumero();
    void leerNumeroRejects_data();
    void leerNumeroRejects();
};

void TestFloatText::floatToStr_data()
{
    QTest::addColumn<long double>("value");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("expected");

    addFormatRow("price", 12.40L, QStringLiteral("12,4"));
    addFormatRow("product", 12.4L * 3, QStringLiteral("37,2"));
    addFormatRow("negative", -12.4L, QStringLiteral("-12,4"));
    addFormatRow("integer", 123000.0L, QStringLiteral("123000"));
    addFormatRow("zero", 0.0L, QStringLiteral("0"));
    addFormatRow("negative zero", -0.0L, QStringLiteral("0"));

    // Fifteen significant digits, the 16th rounding away from zero.
    addFormatRow("one third", 1.0L / 3, QStringLiteral("0,333333333333333"));
    addFormatRow("two thirds", 2.0L / 3, QStringLiteral("0,666666666666667"));
    addFormatRow("minus two thirds", -2.0L / 3, QStringLiteral("-0,666666666666667"));
    addFormatRow("tie", 123456789012344.5L, QStringLiteral("123456789012345"));
    addFormatRow("negative tie", -123456789012344.5L, QStringLiteral("-123456789012345"));
    addFormatRow("just below tie", std::nextafter(123456789012344.5L, 0.0L),
                 QStringLiteral("123456789012344"));
    addFormatRow("tie in fraction", 1234567890.015625L, QStringLiteral("1234567890,01563"));
    addFormatRow("just below tie in fraction", std::nextafter(1234567890.015625L, 0.0L),
                 QStringLiteral("1234567890,01562"));
    addFormatRow("carry to next power", 0.99999999999999995L, QStringLiteral("1"));
    addFormatRow("carry in integer", 99999999999999.995L, QStringLiteral("100000000000000"));

    // Fixed notation for [0.0001, 1E15) after rounding.
    addFormatRow("smallest fixed", 0.0001L, QStringLiteral("0,0001"));
    addFormatRow("rounds up to smallest fixed", 0.00009999999999999999L, QStringLiteral("0,0001"));
    addFormatRow("below fixed", 0.00009999999999999L, QStringLiteral("9,999999999999E-5"));
    addFormatRow("small fraction", 0.00012L, QStringLiteral("0,00012"));
    addFormatRow("ten to minus five", 0.00001L, QStringLiteral("1E-5"));
    addFormatRow("largest fixed", 999999999999999.0L, QStringLiteral("999999999999999"));
    addFormatRow("rounds down to largest fixed", 999999999999999.4L, QStringLiteral("999999999999999"));
    addFormatRow("rounds up to 1E15", 999999999999999.5L, QStringLiteral("1E15"));
    addFormatRow("ten to fifteen", 1e15L, QStringLiteral("1E15"));
    addFormatRow("ten to fourteen", 1e14L, QStringLiteral("100000000000000"));

    // Exponent: no "+", no leading zeros.
    addFormatRow("ten to twenty", 1e20L, QStringLiteral("1E20"));
    addFormatRow("small with fraction", 1.5e-7L, QStringLiteral("1,5E-7"));
    addFormatRow("negative large", -2.25e15L, QStringLiteral("-2,25E15"));
    addFormatRow("largest", std::numeric_limits<long double>::max(),
                 QStringLiteral("1,18973149535723E4932"));
    addFormatRow("smallest normal", std::numeric_limits<long double>::min(),
                 QStringLiteral("3,36210314311209E-4932"));
    addFormatRow("smallest subnormal", std::numeric_limits<long double>::denorm_min(),
                 QStringLiteral("3,64519953188247E-4951"));
}

void TestFloatText::floatToStr()
{
    QFETCH(long double, value);
    QFETCH(QChar, separator);
    QFETCH(QString, expected);

    QCOMPARE(FloatToStr(value, separator), expected);
}

void TestFloatText::floatToStrRejectsNonFinite_data()
{
    QTest::addColumn<long double>("value");

    QTest::newRow("infinity") << std::numeric_limits<long double>::infinity();
    QTest::newRow("minus infinity") << -std::numeric_limits<long double>::infinity();
    QTest::newRow("nan") << std::numeric_limits<long double>::quiet_NaN();
}

void TestFloatText::floatToStrRejectsNonFinite()
{
    QFETCH(long double, value);

    try {
        const QString text = FloatToStr(value, kComma);
        QFAIL(qPrintable(QStringLiteral("no error, the text was \"%1\"").arg(text)));
    } catch (const OverflowError &error) {
        QCOMPARE(error.message(), QStringLiteral("Floating point overflow"));
    }
}

void TestFloatText::roundTrip_data()
{
    QTest::addColumn<long double>("value");

    QTest::newRow("one third") << 1.0L / 3;
    QTest::newRow("product") << 12.4L * 3;
    QTest::newRow("sum of tenths") << 0.1L + 0.2L;
    QTest::newRow("pi") << std::acos(-1.0L);
    QTest::newRow("large") << std::sqrt(2.0L) * 1e20L;
    QTest::newRow("small") << 1e-7L / 3;
    QTest::newRow("near the fixed limit") << 1e-4L * (1 - 1e-12L);
    QTest::newRow("negative") << -5.0L / 7;
    QTest::newRow("largest") << std::numeric_limits<long double>::max();
    QTest::newRow("subnormal") << std::numeric_limits<long double>::denorm_min() * 7;

    // Prices and amounts, then the whole range, from random 64-bit mantissas.
    QRandomGenerator random(20240611);
    for (int i = 0; i < 40; ++i) {
        const bool price = i < 20;
        const long double mantissa = static_cast<long double>(random.generate64() | (1ULL << 63));
        const int exponent = price ? random.bounded(-70, -40) : random.bounded(-16400, 16320);
        const long double sign = random.bounded(2) == 0 ? 1.0L : -1.0L;
        QTest::addRow("random %s %d", price ? "price" : "value", i)
            << sign * std::ldexp(mantissa, exponent);
    }
}

void TestFloatText::roundTrip()
{
    QFETCH(long double, value);
    const long double rounded = roundedTo15Digits(value);

    for (const QChar separator : {kComma, kPoint}) {
        const QString text = FloatToStr(value, separator);
        QCOMPARE(exact(StrToFloat(text, separator)), exact(rounded));
        QCOMPARE(FloatToStr(rounded, separator), text);
    }
}

// Every long double printed to 21 significant digits reads back as itself.
// Each row holds values that a double cannot hold, so a reader that goes
// through a double (as MinGW's _strtod_l and from_chars do) fails it.
void TestFloatText::readBack_data()
{
    QTest::addColumn<QList<long double>>("values");

    constexpr int perRow = 500;
    QRandomGenerator random(20261214);
    const auto row = [&](const char *tag, const auto &make) {
        QList<long double> values;
        values.reserve(perRow);
        for (int i = 0; i < perRow; ++i)
            values.append(make(i));
        QTest::newRow(tag) << values;
    };
    const auto mantissa = [&random]() {
        return static_cast<long double>(random.generate64() | (1ULL << 63));
    };

    row("prices", [&](int) { return static_cast<long double>(random.bounded(1, 10000000)) / 100; });
    row("amounts", [&](int) {
        const long double price = static_cast<long double>(random.bounded(1, 100000)) / 100;
        return price * random.bounded(1, 1000) + static_cast<long double>(random.bounded(100000)) / 100;
    });
    // Normal values from the smallest to the largest exponent.
    row("whole range", [&](int) {
        const long double sign = random.bounded(2) == 0 ? 1.0L : -1.0L;
        return sign * std::ldexp(mantissa(), random.bounded(-16445, 16320));
    });
    row("subnormals", [&](int) {
        return std::numeric_limits<long double>::denorm_min()
                * static_cast<long double>(random.generate64() >> 1);
    });
    // The long double just above or below a double: a double reader gives the double.
    row("beside doubles", [&](int i) {
        const long double d = std::ldexp(static_cast<long double>(random.generate64() >> 11),
                                         random.bounded(-1000, 960));
        return std::nextafter(d, i % 2 == 0 ? std::numeric_limits<long double>::infinity() : 0.0L);
    });
    row("beside powers of ten", [&](int i) {
        const long double power = std::pow(10.0L, static_cast<long double>(random.bounded(-4900, 4900)));
        return std::nextafter(power, i % 2 == 0 ? std::numeric_limits<long double>::infinity() : 0.0L);
    });
}

void TestFloatText::readBack()
{
    QFETCH(QList<long double>, values);

    qsizetype notDoubles = 0;
    qsizetype exactReads = 0;
    QString firstMiss;
    for (const long double value : values) {
        if (!fitsInDouble(value))
            ++notDoubles;
        for (const QChar separator : {kComma, kPoint}) {
            const QString text = printed21Digits(value, separator);
            QString miss;
            try {
                const long double read = StrToFloat(text, separator);
                if (read == value && std::signbit(read) == std::signbit(value))
                    ++exactReads;
                else
                    miss = QStringLiteral("%1 read as %2").arg(text, exact(read));
            } catch (const ConversionError &error) {
                miss = error.message();
            }
            if (firstMiss.isEmpty())
                firstMiss = miss;
        }
    }
    QVERIFY2(notDoubles > values.size() * 9 / 10, "the row's values would not catch a reader that goes through a double");
    QVERIFY2(exactReads == 2 * values.size(),
             qPrintable(QStringLiteral("%1 of %2 texts read back exactly; first miss: %3")
                                .arg(exactReads).arg(2 * values.size()).arg(firstMiss)));
}

// The C runtime's own locale, set by the application from the user's
// (QCoreApplication does), changes neither the texts nor the reading.
void TestFloatText::cRuntimeLocale_data()
{
    QTest::addColumn<QStringList>("names"); // glibc's names, then the Windows runtime's
    QTest::addColumn<QString>("point");

    QTest::newRow("C") << QStringList{QStringLiteral("C")} << QStringLiteral(".");
    QTest::newRow("Spanish") << QStringList{QStringLiteral("es_ES.UTF-8"), QStringLiteral("Spanish_Spain.1252")}
                             << QStringLiteral(",");
    QTest::newRow("German") << QStringList{QStringLiteral("de_DE.UTF-8"), QStringLiteral("German_Germany.1252")}
                            << QStringLiteral(",");
}

void TestFloatText::cRuntimeLocale()
{
    QFETCH(QStringList, names);
    QFETCH(QString, point);

    const QList<long double> values{12.4L * 3, 1.0L / 3, -2.0L / 3, std::acos(-1.0L) * 1e20L, 1.5e-7L,
                                    std::numeric_limits<long double>::max(),
                                    std::numeric_limits<long double>::denorm_min() * 7};
    struct Expected
    {
        QString text;
        long double read;
    };
    QList<Expected> expected;
    for (const long double value : values) {
        const QString text = FloatToStr(value, kComma);
        expected.append({text, StrToFloat(printed21Digits(value, kComma), kComma)});
    }

    // Back to the process's locale however the test ends.
    struct Restore
    {
        std::string name = std::setlocale(LC_ALL, nullptr);
        ~Restore() { std::setlocale(LC_ALL, name.c_str()); }
    } restore;
    bool set = false;
    for (const QString &name : names)
        set = set || std::setlocale(LC_ALL, name.toLatin1().constData()) != nullptr;
    if (!set)
        QSKIP(qPrintable(QStringLiteral("no C-runtime locale named %1 here").arg(names.join(u'/'))));
    QCOMPARE(QString::fromLatin1(std::localeconv()->decimal_point), point);

    for (qsizetype i = 0; i < values.size(); ++i) {
        QCOMPARE(FloatToStr(values[i], kComma), expected[i].text);
        QCOMPARE(exact(StrToFloat(printed21Digits(values[i], kComma), kComma)), exact(expected[i].read));
    }
    QCOMPARE(exact(StrToFloat(QStringLiteral("1234,5E-1"), kComma)), exact(123.45L));
}

void TestFloatText::strToFloat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<long double>("expected");

    addReadRow("decimal", QStringLiteral("12,4"), 12.4L);
    addReadRow("integer", QStringLiteral("7"), 7.0L);
    addReadRow("leading zeros", QStringLiteral("000012,50"), 12.5L);
    addReadRow("separator only", QStringLiteral(","), 0.0L);
    addReadRow("fraction only", QStringLiteral(",5"), 0.5L);
    addReadRow("trailing separator", QStringLiteral("5,"), 5.0L);
    addReadRow("minus", QStringLiteral("-1,5"), -1.5L);
    addReadRow("plus", QStringLiteral("+2"), 2.0L);
    addReadRow("blanks around", QStringLiteral("  7  "), 7.0L);
    addReadRow("blanks and sign", QStringLiteral(" -3 "), -3.0L);
    addReadRow("exponent", QStringLiteral("1e2"), 100.0L);
    addReadRow("capital exponent", QStringLiteral("1E2"), 100.0L);
    addReadRow("negative exponent", QStringLiteral("1,5e-3"), 0.0015L);
    addReadRow("exponent with plus", QStringLiteral("2E+3"), 2000.0L);
    addReadRow("exponent leading zeros", QStringLiteral("1e0002"), 100.0L);
    addReadRow("separator and exponent", QStringLiteral(",e5"), 0.0L);
    addReadRow("underflow to zero", QStringLiteral("1e-5000"), 0.0L);
    addReadRow("subnormal", QStringLiteral("1e-4940"), 1e-4940L);
    addReadRow("largest", QStringLiteral("1,18973149535723176502e4932"),
               std::numeric_limits<long double>::max());

    // Long digit strings are read whole and rounded once.
    addReadRow("400 digits", longDigits(QStringLiteral("1"), 400, u'0'), 1e399L);
    addReadRow("400 decimals", longDigits(QStringLiteral("0,"), 401, u'0', QStringLiteral("1")), 1e-399L);
    // 1 + 2^-64 lies halfway between 1 and the next value: ties go to the even 1,
    // and a 1 at the 400th digit tips it over.
    const QString halfway =
        QStringLiteral("1,0000000000000000000542101086242752217003726400434970855712890625");
    addReadRow("halfway", halfway, 1.0L);
    addReadRow("above halfway at 400th digit", longDigits(halfway, 401, u'0', QStringLiteral("1")),
               std::nextafter(1.0L, 2.0L));
}

void TestFloatText::strToFloat()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(long double, expected);

    QCOMPARE(exact(StrToFloat(text, separator)), exact(expected));
}

void TestFloatText::strToFloatRejects_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");

    addRejectRow("empty", QString());
    addRejectRow("blank", QStringLiteral(" "));
    addRejectRow("sign only", QStringLiteral("-"));
    addRejectRow("lone exponent", QStringLiteral("E5"));
    addRejectRow("other separator", QStringLiteral("1.5"));
    addRejectRow("two separators", QStringLiteral("1,2,3"));
    addRejectRow("thousands separator", QStringLiteral("1.000,5"));
    addRejectRow("both separators", QStringLiteral(",."));
    addRejectRow("tab before", QStringLiteral("\t1"));
    addRejectRow("tab after", QStringLiteral("1\t"));
    addRejectRow("no-break space", QStringLiteral("\u00a01"));
    addRejectRow("nul character", QStringLiteral("1") + QChar(u'\0'));
    addRejectRow("arabic-indic digit", QStringLiteral("١"));
    addRejectRow("fullwidth digit", QStringLiteral("１"));
    addRejectRow("vulgar fraction", QStringLiteral("½"));
    addRejectRow("letter", QStringLiteral("ñ"));
    addRejectRow("trailing letter", QStringLiteral("12a"));
    addRejectRow("exponent without digits", QStringLiteral("1e"));
    addRejectRow("exponent sign without digits", QStringLiteral("1e+"));
    addRejectRow("exponent minus without digits", QStringLiteral("1e-"));
    addRejectRow("blank in exponent", QStringLiteral("1e 2"));
    addRejectRow("blank before exponent", QStringLiteral("1 e2"));
    addRejectRow("blank inside", QStringLiteral("1 2"));
    addRejectRow("two signs", QStringLiteral("+-1"));
    addRejectRow("two exponents", QStringLiteral("1e2e3"));
    addRejectRow("fraction in exponent", QStringLiteral("1e2,5"));
    addRejectRow("overflow", QStringLiteral("1e5000"));
    addRejectRow("negative overflow", QStringLiteral("-1e5000"));
    addRejectRow("overflow of 400 digits", longDigits(QStringLiteral("9"), 400, u'9', QStringLiteral("e4600")));
    addRejectRow("infinity", QStringLiteral("inf"));
    addRejectRow("capital infinity", QStringLiteral("INF"));
    addRejectRow("not a number", QStringLiteral("nan"));
    addRejectRow("hexadecimal", QStringLiteral("0x1A"));
    addRejectRow("hexadecimal float", QStringLiteral("0x1p3"));
}

void TestFloatText::strToFloatRejects()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);

    try {
        const long double value = StrToFloat(text, separator);
        QFAIL(qPrintable(QStringLiteral("read as %1").arg(exact(value))));
    } catch (const ConversionError &error) {
        QVERIFY2(error.message().startsWith(u'\'' + text + u'\''), qPrintable(error.message()));
    }
}

void TestFloatText::errorMessage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("expected");

    addMessageRow("letters", QStringLiteral("abc"),
                  QStringLiteral("'abc' is not a valid floating point value"));
    addMessageRow("empty", QString(), QStringLiteral("'' is not a valid floating point value"));
    addMessageRow("blanks kept", QStringLiteral(" 1 2 "),
                  QStringLiteral("' 1 2 ' is not a valid floating point value"));
    addMessageRow("place marker", QStringLiteral("%1"),
                  QStringLiteral("'%1' is not a valid floating point value"));
    addMessageRow("quotes and markers", QStringLiteral("'%1' %2 %L1"),
                  QStringLiteral("''%1' %2 %L1' is not a valid floating point value"));
}

void TestFloatText::errorMessage()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(QString, expected);

    try {
        static_cast<void>(StrToFloat(text, separator));
        QFAIL("no error");
    } catch (const ConversionError &error) {
        QCOMPARE(error.message(), expected);
        QCOMPARE(QString::fromUtf8(error.what()), expected);
    }
}

void TestFloatText::leerNumero_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<long double>("expected");

    addReadRow("empty", QString(), 0.0L);
    addReadRow("decimal", QStringLiteral("12,5"), 12.5L);
    addReadRow("fraction only", QStringLiteral(",5"), 0.5L);
    addReadRow("separator only", QStringLiteral(","), 0.0L);
    addReadRow("exponent", QStringLiteral("1e2"), 100.0L);
    addReadRow("exponent after separator", QStringLiteral("1,e2"), 100.0L);
    addReadRow("exponent only", QStringLiteral("e2"), 0.0L);
    addReadRow("trailing blank", QStringLiteral("2 "), 2.0L);
}

void TestFloatText::leerNumero()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(long double, expected);

    QCOMPARE(exact(ReadNumber(text, separator)), exact(expected));
}

void TestFloatText::leerNumeroRejects_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("expected");

    // The message quotes the text with the "0" in front of it.
    addMessageRow("minus", QStringLiteral("-1"),
                  QStringLiteral("'0-1' is not a valid floating point value"));
    addMessageRow("plus", QStringLiteral("+1"),
                  QStringLiteral("'0+1' is not a valid floating point value"));
    addMessageRow("leading blank", QStringLiteral(" 1"),
                  QStringLiteral("'0 1' is not a valid floating point value"));
    addMessageRow("thousands separator", QStringLiteral("1.000"),
                  QStringLiteral("'01.000' is not a valid floating point value"));
    addMessageRow("other separator", QStringLiteral("1.5"),
                  QStringLiteral("'01.5' is not a valid floating point value"));
    addMessageRow("two separators", QStringLiteral("1,2,3"),
                  QStringLiteral("'01,2,3' is not a valid floating point value"));
    addMessageRow("letters", QStringLiteral("dos"),
                  QStringLiteral("'0dos' is not a valid floating point value"));
}

void TestFloatText::leerNumeroRejects()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(QString, expected);

    try {
        const long double value = ReadNumber(text, separator);
        QFAIL(qPrintable(QStringLiteral("read as %1").arg(exact(value))));
    } catch (const ConversionError &error) {
        QCOMPARE(error.message(), expected);
    }
}

QTEST_GUILESS_MAIN(TestFloatText)
#include "tst_floattext.moc"

#pragma once

#include <QChar>
#include <QString>

namespace platform {

// Number text: general format with 15 significant digits, correctly rounded
// (ties away from zero), trailing zeros dropped, no thousands separator,
// fixed notation for magnitudes in [0.0001, 1E15) after rounding, otherwise
// "1,5E-7" style. Zero and negative zero give "0".
// Throws OverflowError for infinities and NaN: such values are never shown.
[[nodiscard]] QString FloatToStr(long double value, QChar decimalSeparator);

// Reads: blanks, optional sign, digits, optional separator and digits,
// optional exponent (E/e, optional sign, digits), blanks, nothing else.
// The mantissa must hold at least one digit or the separator.
// Throws ConversionError "'<text>' is not a valid floating point value" for
// any other text and for values beyond the range of long double.
[[nodiscard]] long double StrToFloat(const QString &text, QChar decimalSeparator);

// A field read as a number: "0" + text through StrToFloat, so "" reads 0
// and a leading sign or blank is an error.
[[nodiscard]] long double ReadNumber(const QString &fieldText, QChar decimalSeparator);

} // namespace platform

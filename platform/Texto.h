#pragma once

#include <QString>

namespace platform {

// Removes from both ends every character whose code is 32 or less
// (blanks and control characters); inner characters stay.
[[nodiscard]] QString Trim(const QString &text);

// Upper-cases the ASCII letters a-z only; every other character is kept.
[[nodiscard]] QString UpperAscii(const QString &text);

} // namespace platform

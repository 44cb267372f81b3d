#pragma once

#include <QString>
#include <QStringView>

namespace platform {

// Removes from both ends every character whose code is 32 or less
// (blanks and control characters); inner characters stay.
[[nodiscard]] QString Trim(const QString &text);

// The same, as a view into the text: nothing is copied or allocated.
[[nodiscard]] QStringView TrimView(QStringView text);

// Upper-cases the ASCII letters a-z only; every other character is kept.
[[nodiscard]] QString UpperAscii(const QString &text);

} // namespace platform

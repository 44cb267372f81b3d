#pragma once

#include <QString>

namespace platform {

// A system error code (errno, or GetLastError on Windows) in words, in
// Spanish where the program or the system knows it, in lower case and
// without a full stop, to be put inside a sentence.
[[nodiscard]] QString SystemErrorText(int code);

} // namespace platform

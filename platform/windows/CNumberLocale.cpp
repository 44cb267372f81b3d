#include "platform/CNumberLocale.h"

#include <clocale>
#include <locale.h>
#include <string>

namespace platform {

namespace {

// The Windows C runtime has no locale objects to make current: the thread
// gets a locale of its own (_configthreadlocale), which is then set to "C"
// and set back, and the thread returns to the mode it was in.
struct Previous
{
    int mode = 0;
    std::string numeric;
};

} // namespace

CNumberLocale::CNumberLocale()
    : m_previous(nullptr)
{
    auto *previous = new Previous;
    previous->mode = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
    if (const char *name = std::setlocale(LC_NUMERIC, nullptr))
        previous->numeric = name;
    std::setlocale(LC_NUMERIC, "C");
    m_previous = previous;
}

CNumberLocale::~CNumberLocale()
{
    auto *previous = static_cast<Previous *>(m_previous);
    if (!previous->numeric.empty())
        std::setlocale(LC_NUMERIC, previous->numeric.c_str());
    _configthreadlocale(previous->mode);
    delete previous;
}

} // namespace platform

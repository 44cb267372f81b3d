#include "platform/CNumberLocale.h"

#include <locale.h>

namespace platform {

namespace {

// POSIX per-thread locales (newlocale/uselocale): one "C" locale object,
// made once, made current for the thread and back.
class CLocale
{
public:
    CLocale()
        : m_handle(newlocale(LC_ALL_MASK, "C", locale_t(nullptr)))
    {
    }
    ~CLocale()
    {
        if (m_handle != locale_t(nullptr))
            freelocale(m_handle);
    }
    CLocale(const CLocale &) = delete;
    CLocale &operator=(const CLocale &) = delete;

    [[nodiscard]] locale_t handle() const { return m_handle; }

private:
    locale_t m_handle;
};

locale_t cLocale()
{
    static const CLocale locale;
    return locale.handle();
}

} // namespace

CNumberLocale::CNumberLocale()
    : m_previous(uselocale(cLocale()))
{
}

CNumberLocale::~CNumberLocale()
{
    uselocale(static_cast<locale_t>(m_previous));
}

} // namespace platform

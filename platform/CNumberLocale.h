#pragma once

namespace platform {

// Puts the calling thread into the C runtime's "C" numeric locale for its
// lifetime, so printf and strtold write and read a '.' point whatever locale
// the application set (QCoreApplication sets LC_NUMERIC from the user's).
// Other threads keep theirs. One implementation per C runtime.
class CNumberLocale
{
public:
    CNumberLocale();
    ~CNumberLocale();
    CNumberLocale(const CNumberLocale &) = delete;
    CNumberLocale &operator=(const CNumberLocale &) = delete;

private:
    void *m_previous; // what the runtime needs to give the thread its locale back
};

} // namespace platform

#include "LockedFile.h"

#include <utility>

namespace platform {

// What does not depend on the system: a handle owned, moved and given up.

LockedFile::~LockedFile()
{
    close();
}

LockedFile::LockedFile(LockedFile &&other) noexcept
    : m_handle(std::exchange(other.m_handle, -1))
    , m_size(other.m_size)
    , m_error(other.m_error)
{
}

LockedFile &LockedFile::operator=(LockedFile &&other) noexcept
{
    if (this != &other) {
        close();
        m_handle = std::exchange(other.m_handle, -1);
        m_size = other.m_size;
        m_error = other.m_error;
    }
    return *this;
}

bool LockedFile::fail(int code)
{
    m_error = code;
    close();
    return false;
}

bool LockedFile::isOpen() const
{
    return m_handle != -1;
}

} // namespace platform

#include "platform/LockedFile.h"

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

// A full disk may take part of it and then refuse the rest.
bool LockedFile::write(QByteArrayView data)
{
    const char *next = data.data();
    qint64 left = data.size();
    while (left > 0) {
        const qint64 written = writeSome(next, left);
        if (written < 0)
            return false;
        next += written;
        left -= written;
        m_size += written;
    }
    return true;
}

bool LockedFile::isOpen() const
{
    return m_handle != -1;
}

} // namespace platform

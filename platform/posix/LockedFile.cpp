#include "platform/LockedFile.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// flock, not fcntl: its lock belongs to the open file, so closing another
// descriptor of the same file in this process keeps it, and a second open
// of the file in this process finds it held.
LockedFile::Opened lockOrHeld(int fd, int &error)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return LockedFile::Opened::Yes;
    error = errno;
    return error == EWOULDBLOCK ? LockedFile::Opened::HeldElsewhere : LockedFile::Opened::Failed;
}

} // namespace

LockedFile::Opened LockedFile::openExisting(const QString &path, qint64 sizeLimit, Locking locking)
{
    close();
    m_error = 0;
    // O_NONBLOCK: a FIFO would wait for a writer, for ever.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        m_error = errno;
        if (m_error == ELOOP)
            return Opened::NotRegular;
        // Another user's file in a folder they share, which this one may
        // not even read.
        struct stat info {};
        if (locking == Locking::Exclusive && (m_error == EACCES || m_error == EPERM)
            && ::lstat(name.constData(), &info) == 0 && info.st_uid != ::geteuid())
            return Opened::NotOwned;
        return Opened::Failed;
    }
    m_handle = fd;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        fail(errno);
        return Opened::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        close();
        return Opened::NotRegular;
    }
    m_size = info.st_size;
    if (locking == Locking::Exclusive && info.st_uid != ::geteuid()) {
        close();
        return Opened::NotOwned;
    }
    if (m_size > sizeLimit) {
        close();
        return Opened::TooLarge;
    }
    // Reads wait for the disk as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (locking == Locking::None)
        return Opened::Yes;
    const Opened locked = lockOrHeld(fd, m_error);
    if (locked != Opened::Yes)
        close();
    return locked;
}

bool LockedFile::isAt(const QString &path) const
{
    struct stat open {};
    struct stat named {};
    return m_handle >= 0 && ::fstat(int(m_handle), &open) == 0 && open.st_nlink > 0
           && ::lstat(QFile::encodeName(path).constData(), &named) == 0 && named.st_dev == open.st_dev
           && named.st_ino == open.st_ino;
}

bool LockedFile::create(const QString &path)
{
    close();
    m_error = 0;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(errno);
    m_handle = fd;
    m_size = 0;
    if (lockOrHeld(fd, m_error) != Opened::Yes) {
        // Just made by this process: only a fault of the system keeps it unlocked.
        ::unlink(QFile::encodeName(path).constData());
        return fail(m_error);
    }
    return true;
}

LockedFile::Opened LockedFile::lockFolder(const QString &folder)
{
    close();
    m_error = 0;
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        m_error = errno;
        return Opened::Failed;
    }
    m_handle = fd;
    const Opened locked = lockOrHeld(fd, m_error);
    if (locked != Opened::Yes)
        close();
    return locked;
}

qint64 LockedFile::writeSome(const char *data, qint64 size)
{
    for (;;) {
        const ssize_t written = ::write(int(m_handle), data, size_t(size));
        if (written > 0)
            return written;
        if (written < 0 && errno == EINTR)
            continue;
        // Nothing taken at all: a full disk.
        m_error = written < 0 ? errno : ENOSPC;
        return -1;
    }
}

bool LockedFile::sync()
{
    if (::fsync(int(m_handle)) == 0)
        return true;
    m_error = errno;
    return false;
}

qint64 LockedFile::read(char *data, qint64 maxSize)
{
    for (;;) {
        const ssize_t got = ::read(int(m_handle), data, size_t(maxSize));
        if (got >= 0)
            return got;
        if (errno != EINTR) {
            m_error = errno;
            return -1;
        }
    }
}

void LockedFile::close()
{
    if (m_handle >= 0)
        ::close(int(m_handle));
    m_handle = -1;
}

} // namespace platform

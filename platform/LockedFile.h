#pragma once

#include <QByteArrayView>
#include <QString>

namespace platform {

// A file, or a folder, that this process holds the system's exclusive lock
// on. The system releases the lock when the file is closed or the process
// ends, however it ends (a kill, a crash, a power cut): a lock never outlives
// its process, whatever process numbers the system hands out afterwards.
// Another process (or another LockedFile of this one) finds it held.
//
// Files are opened without following a symbolic link and without waiting on
// a FIFO or a device; anything but a regular file is refused unread.
// Failures keep the system's error code (errno, or GetLastError on Windows).
class LockedFile
{
public:
    enum class Opened {
        Yes,
        // Another running process (or another handle of this one) holds it.
        HeldElsewhere,
        NotRegular,
        TooLarge,
        // Another user's file (only where the lock is asked for): not this
        // user's to take, whatever its lock.
        NotOwned,
        Failed,
    };
    enum class Locking { Exclusive, None };

    LockedFile() = default;
    ~LockedFile();
    LockedFile(LockedFile &&other) noexcept;
    LockedFile &operator=(LockedFile &&other) noexcept;
    LockedFile(const LockedFile &) = delete;
    LockedFile &operator=(const LockedFile &) = delete;

    // An existing regular file of at most sizeLimit bytes, for reading.
    [[nodiscard]] Opened openExisting(const QString &path, qint64 sizeLimit, Locking locking = Locking::Exclusive);
    // A file that must not exist yet, made and locked for writing.
    [[nodiscard]] bool create(const QString &path);
    // The lock of a whole folder.
    [[nodiscard]] Opened lockFolder(const QString &folder);

    [[nodiscard]] bool isOpen() const;
    // The open file is still the one under this name: it was neither
    // removed nor replaced by another file since it was opened.
    [[nodiscard]] bool isAt(const QString &path) const;
    // The file's size when it was opened.
    [[nodiscard]] qint64 size() const { return m_size; }
    // The system's code of the last failure.
    [[nodiscard]] int error() const { return m_error; }

    // Writes all of it at the end of the file, or fails.
    [[nodiscard]] bool write(QByteArrayView data);
    // Waits until what was written is on the disk, not only in the system's cache.
    [[nodiscard]] bool sync();
    // Up to maxSize bytes from where the last read ended; 0 at the end, -1 on failure.
    [[nodiscard]] qint64 read(char *data, qint64 maxSize);
    // Closes the file and so releases its lock.
    void close();

private:
    bool fail(int code);
    // Writes at the end as much of it as the system takes at once: the
    // count, or -1 with the error kept.
    [[nodiscard]] qint64 writeSome(const char *data, qint64 size);

    // A file descriptor, or a Windows handle.
    qintptr m_handle = -1;
    qint64 m_size = 0;
    int m_error = 0;
};

} // namespace platform

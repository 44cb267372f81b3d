#include "platform/LockedFile.h"

#include <QDir>

#include <utility>

#include <windows.h>

namespace platform {

namespace {

HANDLE asHandle(qintptr handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

// The lock covers one byte far beyond any end of the file: Windows locks
// keep other processes from the bytes they cover, and the file itself stays
// readable by all. Every handle is opened sharing reading, writing and
// deleting, so the owner can rename and remove the file it holds.
LockedFile::Opened lockOrHeld(HANDLE handle, int &error)
{
    OVERLAPPED at{};
    at.Offset = 0xFFFFFFFEu;
    at.OffsetHigh = 0x7FFFFFFFu;
    if (::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        return LockedFile::Opened::Yes;
    error = int(::GetLastError());
    return error == ERROR_LOCK_VIOLATION ? LockedFile::Opened::HeldElsewhere : LockedFile::Opened::Failed;
}

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

} // namespace

LockedFile::Opened LockedFile::openExisting(const QString &path, qint64 sizeLimit, Locking locking)
{
    close();
    m_error = 0;
    // A symbolic link or junction is opened itself, never followed.
    const HANDLE handle = ::CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                                        GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                                        nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        m_error = int(::GetLastError());
        return Opened::Failed;
    }
    m_handle = reinterpret_cast<qintptr>(handle);
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info)
        || (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))
               != 0) {
        close();
        return Opened::NotRegular;
    }
    m_size = (qint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (m_size > sizeLimit) {
        close();
        return Opened::TooLarge;
    }
    if (locking == Locking::None)
        return Opened::Yes;
    const Opened locked = lockOrHeld(handle, m_error);
    if (locked != Opened::Yes)
        close();
    return locked;
}

// Removed (delete pending, while a handle stays open) or another file under
// its name: the volume and file index of the name differ from the handle's.
bool LockedFile::isAt(const QString &path) const
{
    if (m_handle == -1)
        return false;
    FILE_STANDARD_INFO standard{};
    BY_HANDLE_FILE_INFORMATION open{};
    if (!::GetFileInformationByHandleEx(asHandle(m_handle), FileStandardInfo, &standard, sizeof(standard))
        || standard.DeletePending || !::GetFileInformationByHandle(asHandle(m_handle), &open))
        return false;
    const HANDLE named = ::CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                                       FILE_READ_ATTRIBUTES, ShareAll, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE)
        return false;
    // Wine gives a volume of 0 for a handle whose file was renamed since it
    // was opened, as every journal is: the volumes count where both are known.
    BY_HANDLE_FILE_INFORMATION info{};
    const bool same = ::GetFileInformationByHandle(named, &info)
                      && (info.dwVolumeSerialNumber == open.dwVolumeSerialNumber || info.dwVolumeSerialNumber == 0
                          || open.dwVolumeSerialNumber == 0)
                      && info.nFileIndexHigh == open.nFileIndexHigh && info.nFileIndexLow == open.nFileIndexLow;
    ::CloseHandle(named);
    return same;
}

bool LockedFile::create(const QString &path)
{
    close();
    m_error = 0;
    const HANDLE handle = ::CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                                        GENERIC_READ | GENERIC_WRITE, ShareAll, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return fail(int(::GetLastError()));
    m_handle = reinterpret_cast<qintptr>(handle);
    m_size = 0;
    if (lockOrHeld(handle, m_error) != Opened::Yes) {
        const int error = m_error;
        close();
        ::DeleteFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()));
        return fail(error);
    }
    return true;
}

// Windows locks no folder: a hidden file in it stands for the folder. It
// goes when the last process that opened it closes it, however it ends, so
// the folder is left as it was (and an uninstaller finds it empty).
LockedFile::Opened LockedFile::lockFolder(const QString &folder)
{
    close();
    m_error = 0;
    const QString path = QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral(".folder-lock")));
    const HANDLE handle = ::CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_READ | GENERIC_WRITE,
                                        ShareAll, nullptr, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        m_error = int(::GetLastError());
        return Opened::Failed;
    }
    m_handle = reinterpret_cast<qintptr>(handle);
    const Opened locked = lockOrHeld(handle, m_error);
    if (locked != Opened::Yes)
        close();
    return locked;
}

qint64 LockedFile::writeSome(const char *data, qint64 size)
{
    if (!::SetFilePointerEx(asHandle(m_handle), LARGE_INTEGER{}, nullptr, FILE_END)) {
        m_error = int(::GetLastError());
        return -1;
    }
    DWORD written = 0;
    if (!::WriteFile(asHandle(m_handle), data, DWORD(qMin<qint64>(size, 1 << 30)), &written, nullptr)) {
        m_error = int(::GetLastError());
        return -1;
    }
    if (written == 0) {
        m_error = ERROR_DISK_FULL;
        return -1;
    }
    return written;
}

bool LockedFile::sync()
{
    if (::FlushFileBuffers(asHandle(m_handle)))
        return true;
    m_error = int(::GetLastError());
    return false;
}

qint64 LockedFile::read(char *data, qint64 maxSize)
{
    DWORD got = 0;
    if (!::ReadFile(asHandle(m_handle), data, DWORD(qMin<qint64>(maxSize, 1 << 30)), &got, nullptr)) {
        m_error = int(::GetLastError());
        return -1;
    }
    return got;
}

void LockedFile::close()
{
    if (m_handle != -1)
        ::CloseHandle(asHandle(m_handle));
    m_handle = -1;
}

} // namespace platform

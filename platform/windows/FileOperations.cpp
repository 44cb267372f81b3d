#include "platform/FileOperations.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

namespace platform {

namespace {

const wchar_t *native(const QString &path)
{
    return reinterpret_cast<const wchar_t *>(path.utf16());
}

} // namespace

// NTFS keeps its folder entries in its journal: a file created or renamed
// is there after a power cut once the file itself was flushed.
int SyncFolder(const QString &)
{
    return 0;
}

bool FolderSyncUnsupported(int code)
{
    return code == ERROR_INVALID_FUNCTION || code == ERROR_NOT_SUPPORTED || code == ERROR_INVALID_PARAMETER;
}

int MakeFolder(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    if (::CreateDirectoryW(native(QDir::toNativeSeparators(clean)), nullptr))
        return 0;
    int error = int(::GetLastError());
    if (error == ERROR_PATH_NOT_FOUND) {
        const QString parent = QFileInfo(clean).path();
        if (parent == clean)
            return error;
        if (const int above = MakeFolder(parent); above != 0)
            return above;
        if (::CreateDirectoryW(native(QDir::toNativeSeparators(clean)), nullptr))
            return 0;
        error = int(::GetLastError());
    }
    // Already there: a folder, or something else under its name.
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_ACCESS_DENIED) {
        const DWORD attributes = ::GetFileAttributesW(native(QDir::toNativeSeparators(clean)));
        if (attributes != INVALID_FILE_ATTRIBUTES)
            return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 0 : (error == ERROR_ALREADY_EXISTS ? ERROR_DIRECTORY : error);
    }
    return error;
}

int RemoveFile(const QString &path)
{
    return ::DeleteFileW(native(QDir::toNativeSeparators(path))) ? 0 : int(::GetLastError());
}

int RenameFile(const QString &from, const QString &to)
{
    // Without MOVEFILE_REPLACE_EXISTING a taken name is refused.
    return ::MoveFileExW(native(QDir::toNativeSeparators(from)), native(QDir::toNativeSeparators(to)),
                         MOVEFILE_WRITE_THROUGH)
               ? 0
               : int(::GetLastError());
}

} // namespace platform

#include "DiskSync.h"

#include <QDir>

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

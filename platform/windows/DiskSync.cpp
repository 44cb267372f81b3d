#include "DiskSync.h"

#include <QFileDevice>

#include <io.h>
#include <windows.h>

namespace platform {

bool SyncFile(QFileDevice &file)
{
    if (!file.flush())
        return false;
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(file.handle()));
    return handle != INVALID_HANDLE_VALUE && ::FlushFileBuffers(handle) != 0;
}

// NTFS keeps its folder entries in its journal: a file created or renamed
// is there after a power cut once the file itself was flushed.
bool SyncFolder(const QString &)
{
    return true;
}

} // namespace platform

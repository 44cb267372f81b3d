#pragma once

#include <QString>

class QFileDevice;

namespace platform {

// Waits until what was written to an open file is on the disk, not only in
// the system's cache: a power cut afterwards keeps it. False on failure.
[[nodiscard]] bool SyncFile(QFileDevice &file);

// The same for a folder's entries: a file created or renamed in it stays so.
[[nodiscard]] bool SyncFolder(const QString &folder);

} // namespace platform

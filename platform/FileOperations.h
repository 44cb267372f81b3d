#pragma once

#include <QString>

namespace platform {

// A folder's entries as the system keeps them: made, removed, renamed and
// synced to the disk, one call each. Each gives 0, or the system's code of the failure (errno, or GetLastError
// on Windows), which SystemErrorText() tells in words.

// Waits until a folder's entries are on the disk: a file created, renamed or
// removed in it stays so after a power cut.
[[nodiscard]] int SyncFolder(const QString &folder);

// SyncFolder's code of a file system that cannot sync a folder at all (some
// network and FUSE file systems): there, a file's own sync is all there is.
[[nodiscard]] bool FolderSyncUnsupported(int code);

// Makes a folder and the folders above it that are missing.
[[nodiscard]] int MakeFolder(const QString &folder);

// Removes a file (a symbolic link itself, never what it points to).
[[nodiscard]] int RemoveFile(const QString &path);

// Gives a file a new name in the same folder; fails if that name is taken.
[[nodiscard]] int RenameFile(const QString &from, const QString &to);

} // namespace platform

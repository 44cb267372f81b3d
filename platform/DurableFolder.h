#pragma once

#include "platform/LockedFile.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

namespace platform {

// Changes to the files of one folder that are on the disk once they are
// made, as Qt's QSaveFile writes a file whole and then renames it: a file
// written whole appears under its name complete and synced, or not at all,
// and the folder's entries are synced after a rename or a removal, so that
// they stay after a power cut.
//
// Each gives 0, or the system's code of the failure (errno, or GetLastError
// on Windows), which SystemErrorText() tells in words.
class DurableFolder
{
public:
    // The steps that reach the disk.
    enum class Step { Create, Write, Sync, Rename, SyncFolder, Remove, MakeFolder };
    // Runs before each step; a system error code it gives makes the step
    // fail with that error. Tests stop the program there or fail the disk.
    using StepHook = std::function<int(Step)>;

    // A file being written whole is first made under its name followed by
    // partSuffix, never shown under its own name until it is complete.
    DurableFolder(QString folder, QString partSuffix, StepHook hook = {});

    [[nodiscard]] const QString &folder() const { return m_folder; }

    // Makes the folder, and the folders above it that are missing.
    [[nodiscard]] int make() const;
    // Writes the data at the end of an open file and waits for the disk.
    [[nodiscard]] int append(LockedFile &file, QByteArrayView data) const;
    // Writes the file whole under its part name, syncs it, renames it to its
    // path and syncs the folder; it is then left open, locked, in out. On
    // failure nothing is left under either name and out is closed.
    [[nodiscard]] int writeWhole(const QString &path, QByteArrayView data, LockedFile &out) const;
    // Removes a file; one already gone counts as removed. The folder is not
    // synced: sync() after the last of several.
    [[nodiscard]] int remove(const QString &path) const;
    // Renames a file in the folder; a taken name is refused.
    [[nodiscard]] int rename(const QString &from, const QString &to) const;
    // Waits until the folder's entries are on the disk. A folder its file
    // system cannot sync counts as synced: the files' own syncs are all
    // there is.
    [[nodiscard]] int sync() const;

private:
    [[nodiscard]] int step(Step step) const;

    QString m_folder;
    QString m_partSuffix;
    StepHook m_hook;
};

} // namespace platform

#include "platform/DurableFolder.h"

#include "platform/FileOperations.h"

#include <QFileInfo>

namespace platform {

DurableFolder::DurableFolder(QString folder, QString partSuffix, StepHook hook)
    : m_folder(std::move(folder))
    , m_partSuffix(std::move(partSuffix))
    , m_hook(std::move(hook))
{
}

int DurableFolder::step(Step step) const
{
    return m_hook ? m_hook(step) : 0;
}

int DurableFolder::make() const
{
    const int code = step(Step::MakeFolder);
    return code != 0 ? code : MakeFolder(m_folder);
}

// The file is written without a buffer of the program's: the data goes to
// the system in one write, and the sync then waits for the disk.
int DurableFolder::append(LockedFile &file, QByteArrayView data) const
{
    int code = step(Step::Write);
    if (code == 0 && !file.write(data))
        code = file.error();
    if (code == 0)
        code = step(Step::Sync);
    if (code == 0 && !file.sync())
        code = file.error();
    return code;
}

int DurableFolder::writeWhole(const QString &path, QByteArrayView data, LockedFile &out) const
{
    const QString part = path + m_partSuffix;
    int code = step(Step::Create);
    if (code == 0 && !out.create(part))
        code = out.error();
    if (code != 0)
        return code;
    code = append(out, data);
    if (code == 0)
        code = step(Step::Rename);
    if (code == 0)
        code = RenameFile(part, path);
    if (code != 0) {
        // Never shown under its name; a file left by a stop here is known
        // by its part name.
        (void)RemoveFile(part);
        out.close();
        return code;
    }
    code = sync();
    if (code != 0) {
        (void)RemoveFile(path);
        out.close();
    }
    return code;
}

int DurableFolder::remove(const QString &path) const
{
    int code = step(Step::Remove);
    if (code == 0)
        code = RemoveFile(path);
    // Gone already (its folder removed from outside the program): as good.
    if (code != 0 && !QFileInfo(path).exists() && !QFileInfo(path).isSymLink())
        code = 0;
    return code;
}

int DurableFolder::rename(const QString &from, const QString &to) const
{
    const int code = step(Step::Rename);
    return code != 0 ? code : RenameFile(from, to);
}

int DurableFolder::sync() const
{
    int code = step(Step::SyncFolder);
    if (code == 0)
        code = SyncFolder(m_folder);
    return FolderSyncUnsupported(code) ? 0 : code;
}

} // namespace platform

/*
 * Makes folders, removes and renames files and syncs folders, each giving 0 or an errno value.
 * MakeFolder calls itself for missing parents.
 */
#include "platform/FileOperations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

int SyncFolder(const QString &folder)
{
    const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return errno;
    // errno is read before close, which may overwrite it.
    const int error = ::fsync(handle) == 0 ? 0 : errno;
    ::close(handle);
    return error;
}

bool FolderSyncUnsupported(int code)
{
    return code == EINVAL || code == ENOTSUP;
}

int MakeFolder(const QString &folder)
{
    const QByteArray name = QFile::encodeName(QDir::cleanPath(folder));
    if (::mkdir(name.constData(), 0777) == 0)
        return 0;
    int error = errno;
    if (error == ENOENT) {
        const QString parent = QFileInfo(QDir::cleanPath(folder)).path();
        // The root is its own parent; without this test the recursion would not end there.
        if (parent == QDir::cleanPath(folder))
            return error;
        // For a/b/c where only a exists, this call makes a/b and the mkdir below then makes c.
        if (const int above = MakeFolder(parent); above != 0)
            return above;
        if (::mkdir(name.constData(), 0777) == 0)
            return 0;
        // EEXIST here means the folder appeared since the first try, which the check below
        // accepts.
        error = errno;
    }
    // Already there: a folder, or something else under its name.
    struct stat info {};
    // stat follows links, so a link to a folder counts as a folder.
    if (error == EEXIST)
        return ::stat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    return error;
}

int RemoveFile(const QString &path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0 ? 0 : errno;
}

int RenameFile(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // The kernel tests the target name and renames in one step, failing with EEXIST when it is
    // taken.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // File systems that cannot refuse a taken name in the same step.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    if (::access(target.constData(), F_OK) == 0)
        return EEXIST;
    return ::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
}

} // namespace platform

#pragma once

#include <QString>

#ifdef Q_OS_LINUX
#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

// Makes a file immutable (chattr +i), or no longer: the system then refuses
// to remove or rename it, even to root, as a share or a backup tool may.
// False where the file system has no such flag, or off Linux.
inline bool inmutable(const QString &ruta, bool si)
{
#ifdef Q_OS_LINUX
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int banderas = 0;
    bool hecho = ::ioctl(fd, FS_IOC_GETFLAGS, &banderas) == 0;
    if (hecho) {
        banderas = si ? banderas | FS_IMMUTABLE_FL : banderas & ~FS_IMMUTABLE_FL;
        hecho = ::ioctl(fd, FS_IOC_SETFLAGS, &banderas) == 0;
    }
    ::close(fd);
    return hecho;
#else
    Q_UNUSED(ruta)
    Q_UNUSED(si)
    return false;
#endif
}

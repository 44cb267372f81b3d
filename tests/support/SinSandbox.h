#pragma once

#include <QByteArray>
#include <QtGlobal>

#if !defined(Q_OS_WIN)
#include <unistd.h>
#endif

// Qt WebEngine refuses to start as root with its sandbox, so the tests turn
// the sandbox off there. Windows has neither root nor Qt WebEngine.
inline void sinSandboxComoRoot()
{
#if !defined(Q_OS_WIN)
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
}

#include "platform/widgets/ProgramFonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

namespace platform {

// Windows has none of them: they come with the program, in "fuentes" beside
// it, and are loaded for this process only (nothing is installed).
void loadProgramFonts()
{
    const QDir folder(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("fuentes")));
    const QStringList files = folder.entryList({QStringLiteral("*.ttf")}, QDir::Files);
    for (const QString &file : files)
        QFontDatabase::addApplicationFont(folder.filePath(file));
}

} // namespace platform

#include "ProgramFonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

namespace platform {

// Windows has none of them: they come with the program, in "fuentes" beside
// it, and are loaded for this process only (nothing is installed).
void loadProgramFonts()
{
    const QDir fuentes(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("fuentes")));
    const QStringList archivos = fuentes.entryList({QStringLiteral("*.ttf")}, QDir::Files);
    for (const QString &archivo : archivos)
        QFontDatabase::addApplicationFont(fuentes.filePath(archivo));
}

} // namespace platform

#include "window/EstiloYTextos.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QTranslator>

namespace {

// The system colours of the window's design, as the default desktop theme
// shows them: black text on white fields, light grey buttons and boxes. The
// window pins some backgrounds of its own; the texts on them and everything
// else take these, so no desktop colour scheme can make a text unreadable.
QPalette paletaDiseno()
{
    const QColor negro(0x00, 0x00, 0x00), blanco(0xFF, 0xFF, 0xFF), cara(0xF0, 0xF0, 0xF0),
        gris(0x6D, 0x6D, 0x6D);
    QPalette paleta(negro, cara, blanco, QColor(0xA0, 0xA0, 0xA0), QColor(0xA0, 0xA0, 0xA0), negro, blanco,
                    blanco, cara);
    paleta.setColor(QPalette::Midlight, QColor(0xE3, 0xE3, 0xE3));
    paleta.setColor(QPalette::Shadow, QColor(0x69, 0x69, 0x69));
    paleta.setColor(QPalette::ButtonText, negro);
    paleta.setColor(QPalette::AlternateBase, cara);
    paleta.setColor(QPalette::Highlight, QColor(0x00, 0x78, 0xD7));
    paleta.setColor(QPalette::HighlightedText, blanco);
    paleta.setColor(QPalette::Link, QColor(0x00, 0x66, 0xCC));
    paleta.setColor(QPalette::LinkVisited, QColor(0x80, 0x00, 0x80));
    paleta.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
    paleta.setColor(QPalette::ToolTipText, negro);
    paleta.setColor(QPalette::PlaceholderText, gris);
    // A list keeps its selection's colour when the focus is elsewhere.
    paleta.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0x00, 0x78, 0xD7));
    paleta.setColor(QPalette::Inactive, QPalette::HighlightedText, blanco);
    for (const QPalette::ColorRole rol : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        paleta.setColor(QPalette::Disabled, rol, gris);
    return paleta;
}

// The toolkit's catalogues in Spanish, whatever the system's language: the
// whole window is Spanish. A catalogue that is not installed leaves English.
void cargarTraducciones()
{
    // Qt's own folder where Qt is installed with the system (Linux); the
    // program's own folder where it brings its catalogues (Windows).
    const QStringList carpetas = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                  QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
    for (const QString &catalogo : {QStringLiteral("qtbase"), QStringLiteral("qtwebengine")}) {
        for (const QString &carpeta : carpetas) {
            auto *traductor = new QTranslator(qApp);
            if (traductor->load(QLocale(QLocale::Spanish, QLocale::Spain), catalogo, QStringLiteral("_"), carpeta)) {
                QCoreApplication::installTranslator(traductor);
                break;
            }
            delete traductor;
        }
    }
}

} // namespace

void prepararEstiloYTextos()
{
    // Qt's own style draws the same on every desktop and on Windows, with
    // paddings that leave the narrow price fields their digits and the
    // design's colours on every box (a native theme paints its own).
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(paletaDiseno());
    static bool traducido = false;
    if (!traducido) {
        traducido = true;
        cargarTraducciones();
    }
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icono/programa.svg")));
}

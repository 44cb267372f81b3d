#include "MenuPagina.h"

#include <QAction>
#include <QCoreApplication>
#include <QWebEnginePage>

void prepararMenuPagina(QWebEnginePage *pagina)
{
    for (const QWebEnginePage::WebAction accion :
         {QWebEnginePage::ViewSource, QWebEnginePage::SavePage, QWebEnginePage::OpenLinkInNewWindow,
          QWebEnginePage::OpenLinkInNewTab, QWebEnginePage::OpenLinkInNewBackgroundTab,
          QWebEnginePage::DownloadLinkToDisk, QWebEnginePage::DownloadImageToDisk,
          QWebEnginePage::DownloadMediaToDisk, QWebEnginePage::InspectElement})
        pagina->action(accion)->setVisible(false);

    // Qt WebEngine 6.4 names its menu's actions in a translation context that
    // its own catalogues do not hold, so they stay English whatever catalogue
    // is loaded. The same English names are translated in the page's context
    // of the engine's catalogue: they are looked up there. Workaround W8 of
    // the README's register.
    for (int i = 0; i < QWebEnginePage::WebActionCount; ++i) {
        QAction *accion = pagina->action(QWebEnginePage::WebAction(i));
        if (accion == nullptr || accion->text().isEmpty())
            continue;
        const QByteArray nombre = accion->text().toUtf8();
        accion->setText(QCoreApplication::translate("QWebEnginePage", nombre.constData()));
    }
}

#include "window/browser/engine/MenuPagina.h"

#include <QAction>
#include <QCoreApplication>
#include <QWebEnginePage>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// The names of the actions the engine's catalogue does not translate.
constexpr std::pair<QWebEnginePage::WebAction, const char *> kNombres[] = {
    {QWebEnginePage::OpenLinkInThisWindow, "Abrir el enlace"},
    {QWebEnginePage::CopyLinkToClipboard, "Copiar la dirección del enlace"},
    {QWebEnginePage::CopyImageToClipboard, "Copiar la imagen"},
    {QWebEnginePage::CopyImageUrlToClipboard, "Copiar la dirección de la imagen"},
    {QWebEnginePage::CopyMediaUrlToClipboard, "Copiar la dirección del vídeo o sonido"},
    {QWebEnginePage::ToggleMediaControls, "Mostrar los controles"},
    {QWebEnginePage::ToggleMediaLoop, "Repetir"},
    {QWebEnginePage::ToggleMediaPlayPause, "Reproducir o pausar"},
    {QWebEnginePage::ToggleMediaMute, "Silenciar"},
    {QWebEnginePage::PasteAndMatchStyle, "Pegar sin formato"},
    {QWebEnginePage::SelectAll, "Seleccionar todo"},
    {QWebEnginePage::Unselect, "No seleccionar nada"},
    {QWebEnginePage::ExitFullScreen, "Salir de la pantalla completa"},
    {QWebEnginePage::Stop, "Detener"},
    {QWebEnginePage::Reload, "Recargar"},
    {QWebEnginePage::ReloadAndBypassCache, "Recargar sin la caché"},
};

} // namespace

void prepararMenuPagina(QWebEnginePage *pagina)
{
    // Going back or forth would show another pump's page under the current
    // one's fields (the page also forgets its history).
    for (const QWebEnginePage::WebAction accion :
         {QWebEnginePage::Back, QWebEnginePage::Forward, QWebEnginePage::ViewSource, QWebEnginePage::SavePage, QWebEnginePage::OpenLinkInNewWindow,
          QWebEnginePage::OpenLinkInNewTab, QWebEnginePage::OpenLinkInNewBackgroundTab,
          QWebEnginePage::DownloadLinkToDisk, QWebEnginePage::DownloadImageToDisk,
          QWebEnginePage::DownloadMediaToDisk, QWebEnginePage::InspectElement})
        pagina->action(accion)->setVisible(false);

    // Qt WebEngine 6.4 names its menu's actions in a translation context that
    // its own catalogues do not hold, so they stay English whatever catalogue
    // is loaded. The same English names are translated in the page's context
    // of the engine's catalogue: they are looked up there. Workaround W8 in
    // docs/workarounds.md.
    for (int i = 0; i < QWebEnginePage::WebActionCount; ++i) {
        QAction *accion = pagina->action(QWebEnginePage::WebAction(i));
        if (accion == nullptr || accion->text().isEmpty())
            continue;
        const QByteArray nombre = accion->text().toUtf8();
        const QString traducido = QCoreApplication::translate("QWebEnginePage", nombre.constData());
        // Some names of the engine's own menu are in no catalogue.
        const auto propio = std::find_if(std::cbegin(kNombres), std::cend(kNombres),
                                         [i](const auto &nombre) { return nombre.first == i; });
        accion->setText(traducido == accion->text() && propio != std::cend(kNombres) ? QString::fromUtf8(propio->second)
                                                                                   : traducido);
    }
}

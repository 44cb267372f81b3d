#include "window/browser/engine/FiltroPeticiones.h"

#include "window/browser/engine/PaginaProducto.h"

namespace {

// Chromium leaves a scheme's own port out of its addresses; the setting may name it.
int puerto(const QUrl &url)
{
    return url.port(url.scheme() == u"https" ? 443 : 80);
}

} // namespace

FiltroPeticiones::FiltroPeticiones(QObject *parent)
    : QWebEngineUrlRequestInterceptor(parent)
{
}

void FiltroPeticiones::setSitio(const QUrl &pagina)
{
    m_sitio = pagina.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

void FiltroPeticiones::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    const QUrl url = info.requestUrl();
    const bool mismoSitio = PaginaProducto::esWeb(url) && url.scheme() == m_sitio.scheme()
                            && url.host() == m_sitio.host() && puerto(url) == puerto(m_sitio);
    info.block(!mismoSitio || info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeServiceWorker);
}

#include "window/browser/engine/PaginaProducto.h"

#include "window/browser/engine/FiltroPeticiones.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineScript>
#include <QWebEngineSettings>

#include <utility>

#include <signal.h>
#include <sys/resource.h>

namespace {

// The question the engine asks through javaScriptConfirm when a page with a
// before-unload handler is left, in its own words and its catalogue's.
constexpr char kPreguntaSalida[] = "Are you sure you want to leave this page? Changes that you made may not be saved.";

} // namespace

PaginaProducto::PaginaProducto(QWebEngineProfile *perfil, QWidget *vista)
    : QWebEnginePage(perfil, vista)
    , m_vista(vista)
    , m_filtro(perfil->findChild<FiltroPeticiones *>(QString(), Qt::FindDirectChildrenOnly))
{
    Q_ASSERT(m_filtro != nullptr);
    // Nothing the page asks for is granted, and the clerk is asked nothing.
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl &origen, Feature permiso) { setFeaturePermission(origen, permiso, PermissionDeniedByUser); });
    connect(this, &QWebEnginePage::fullScreenRequested, this,
            [](QWebEngineFullScreenRequest peticion) { peticion.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest peticion) { peticion.reject(); });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest peticion) { peticion.reject(); });

    connect(this, &QWebEnginePage::loadStarted, this, [this] {
        m_empezada = true;
        limitarMemoria(renderProcessPid());
    });
    connect(this, &QWebEnginePage::loadFinished, this, [this] {
        m_terminada = true;
        limitarMemoria(renderProcessPid());
        // Each search is a page of its own: no way back to the last pump's.
        history()->clear();
    });
    connect(this, &QWebEnginePage::renderProcessTerminated, this,
            &PaginaProducto::alTerminarRenderizador);
    // A renderer that grows without end would take the clerk's machine with
    // it. The engine may hand a page a renderer it started beforehand, and
    // tells which once the page is in it.
    connect(this, &QWebEnginePage::renderProcessPidChanged, this, &PaginaProducto::limitarMemoria);
    connect(this, &QWebEnginePage::urlChanged, this, [this] { limitarMemoria(renderProcessPid()); });
    m_limite.setSingleShot(true);
    m_limite.setInterval(LimiteRenderizadorMs);
    connect(&m_limite, &QTimer::timeout, this, &PaginaProducto::comprobarRenderizador);
}

void PaginaProducto::limitarMemoria(qint64 pid)
{
    if (pid <= 0 || pid == m_pidLimitado)
        return;
    const rlimit limite{MemoriaRenderizador, MemoriaRenderizador};
    if (prlimit(pid_t(pid), RLIMIT_DATA, &limite, nullptr) == 0)
        m_pidLimitado = pid;
}

void PaginaProducto::prepararPerfil(QWebEngineProfile *perfil)
{
    // No script: a product page is a picture, its references and a table, and
    // a page's script is what could open boxes in a loop, spin the renderer,
    // install a service worker, fill the memory, or put its own text on the
    // clipboard in place of the order (the engine lets a page's script copy
    // after any click in the page, whatever the clipboard setting says).
    static constexpr std::pair<QWebEngineSettings::WebAttribute, bool> ajustes[] = {
        {QWebEngineSettings::JavascriptEnabled, false},
        {QWebEngineSettings::JavascriptCanOpenWindows, false},
        {QWebEngineSettings::JavascriptCanAccessClipboard, false},
        {QWebEngineSettings::JavascriptCanPaste, false},
        {QWebEngineSettings::LocalContentCanAccessFileUrls, false},
        {QWebEngineSettings::LocalContentCanAccessRemoteUrls, false},
        {QWebEngineSettings::PluginsEnabled, false},
        {QWebEngineSettings::PdfViewerEnabled, false},
        {QWebEngineSettings::ScreenCaptureEnabled, false},
        {QWebEngineSettings::AllowRunningInsecureContent, false},
        {QWebEngineSettings::NavigateOnDropEnabled, false},
        {QWebEngineSettings::WebRTCPublicInterfacesOnly, true},
    };
    for (const auto &[ajuste, valor] : ajustes)
        perfil->settings()->setAttribute(ajuste, valor);
    // On the profile, not the page: a page's own filter never sees a service
    // worker's script, nor what the worker fetches. The pane is the profile's
    // one page, which tells the filter its site.
    perfil->setUrlRequestInterceptor(new FiltroPeticiones(perfil));
    // Nothing is downloaded.
    connect(perfil, &QWebEngineProfile::downloadRequested, perfil,
            [](QWebEngineDownloadRequest *descarga) { descarga->cancel(); });
}

bool PaginaProducto::esWeb(const QUrl &url)
{
    return url.scheme() == u"http" || url.scheme() == u"https";
}

void PaginaProducto::cargarProducto(const QUrl &url)
{
    m_pedida = url;
    m_carpeta = url.adjusted(QUrl::RemoveFilename | QUrl::RemoveQuery | QUrl::RemoveFragment);
    m_filtro->setSitio(url);
    if (m_aviso != nullptr)
        m_aviso->hide();
    m_empezada = false;
    m_terminada = false;
    m_recargar = false;
    // A renderer that answers nothing, not even the engine's own question in
    // a world of its own, is hung: the question goes to the one showing the
    // page now, before the next page may move to another.
    m_respuesta.reset();
    if (renderProcessPid() > 0) {
        m_respuesta = std::make_shared<bool>(false);
        runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                      [respuesta = m_respuesta](const QVariant &) { *respuesta = true; });
    }
    load(url);
    m_limite.start();
}

void PaginaProducto::comprobarRenderizador()
{
    if (m_terminada)
        return;
    if (m_respuesta == nullptr || *m_respuesta) {
        // The renderer is alive; a load that never began was dropped.
        if (!m_empezada)
            load(m_pedida);
        return;
    }
    const qint64 pid = renderProcessPid();
    if (pid <= 0)
        return;
    m_recargar = true;
    ::kill(pid_t(pid), SIGKILL);
}

void PaginaProducto::alTerminarRenderizador()
{
    if (m_recargar) {
        m_recargar = false;
        // Once the engine is done with the renderer that ended.
        QTimer::singleShot(0, this, [this] { load(m_pedida); });
        return;
    }
    m_limite.stop();
    mostrarAviso();
    emit paginaPerdida();
}

// Over the blank view, until the next search loads the page again.
void PaginaProducto::mostrarAviso()
{
    if (m_aviso == nullptr) {
        m_aviso = new QLabel(QStringLiteral("La página de producto se ha cerrado por un fallo. "
                                            "Se cargará de nuevo en la próxima búsqueda."),
                             m_vista);
        m_aviso->setAlignment(Qt::AlignCenter);
        m_aviso->setWordWrap(true);
        m_aviso->setAutoFillBackground(true);
        m_vista->installEventFilter(this);
    }
    m_aviso->setGeometry(m_vista->rect());
    m_aviso->raise();
    m_aviso->show();
}

bool PaginaProducto::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_vista && event->type() == QEvent::Resize && m_aviso != nullptr)
        m_aviso->setGeometry(m_vista->rect());
    return QWebEnginePage::eventFilter(watched, event);
}

// Only the product pages, in the main frame and in frames: a page handed to
// the desktop (mailto:, tel:, ssh:...) would leave the program, another site
// would stand in for the supplier's under the searched pump's fields.
bool PaginaProducto::acceptNavigationRequest(const QUrl &url, NavigationType type, bool)
{
    return esWeb(url) && m_carpeta.isParentOf(url) && type != NavigationTypeBackForward;
}

QWebEnginePage *PaginaProducto::createWindow(WebWindowType)
{
    return nullptr;
}

// The boxes a page's script asks for show nothing: a page's boxes in a loop
// would hold the window, and a page's prompt looks like the program's own.

void PaginaProducto::javaScriptAlert(const QUrl &, const QString &) {}

// Every question is answered no, except the engine's own whether to leave a
// page that asks to be kept: the clerk's search leaves it.
bool PaginaProducto::javaScriptConfirm(const QUrl &, const QString &msg)
{
    return msg == QLatin1String(kPreguntaSalida)
           || msg == QCoreApplication::translate("QWebEnginePage", kPreguntaSalida);
}

bool PaginaProducto::javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *)
{
    return false;
}

void PaginaProducto::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int, const QString &)
{
}

#include "window/browser/engine/MotorWebEngine.h"

#include "window/browser/engine/MenuPagina.h"
#include "window/browser/engine/PaginaProducto.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

void MotorWebEngine::iniciar()
{
    if (m_perfil != nullptr)
        return;
    // The engine describes its set-up on every start; standard error is
    // kept for real problems. QT_LOGGING_RULES can still turn it on.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    // Drawn in software, a view is a plain widget in the window. Drawn with
    // OpenGL, Qt would re-create the whole top-level window as an OpenGL one
    // when the view first appears (a black flash) and compose every repaint
    // of the window through OpenGL from then on. A product page, a picture
    // and some text, gains nothing from the GPU. Workaround W17 in
    // docs/workarounds.md.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // Nor need the engine start its GPU thread, which its start waits for.
    const QByteArray banderas = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!banderas.contains("--disable-gpu"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", banderas + " --disable-gpu");
    // On Linux the engine shows screen readers an empty document unless told
    // otherwise; the product page's headings, picture and table are for them
    // too. Workaround W16 in docs/workarounds.md.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
    // Off the record: the program keeps nothing between runs, and opens no
    // cache or cookie files as the engine starts.
    m_perfil = new QWebEngineProfile(qApp);
    // The pane shows no page icon: asking the site for one is traffic for nothing.
    m_perfil->settings()->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    PaginaProducto::prepararPerfil(m_perfil);
}

QWidget *MotorWebEngine::crearVista(QWidget *parent)
{
    iniciar();
    auto *vista = new QWebEngineView(parent);
    auto *pagina = new PaginaProducto(m_perfil, vista);
    vista->setPage(pagina);
    prepararMenuPagina(pagina);
    return vista;
}

void MotorWebEngine::cargar(QWidget *vista, const QUrl &url)
{
    if (auto *web = qobject_cast<QWebEngineView *>(vista)) {
        if (auto *pagina = qobject_cast<PaginaProducto *>(web->page()))
            pagina->cargarProducto(url);
    }
}

bool MotorWebEngine::alTerminarCarga(QWidget *vista, std::function<void(bool)> aviso)
{
    auto *web = qobject_cast<QWebEngineView *>(vista);
    if (web == nullptr)
        return false;
    // A renderer that ended leaves no page either.
    if (auto *pagina = qobject_cast<PaginaProducto *>(web->page()))
        connect(pagina, &PaginaProducto::paginaPerdida, web, [aviso] { aviso(false); });
    connect(web, &QWebEngineView::loadFinished, web, std::move(aviso));
    return true;
}

bool MotorWebEngine::escalar(QWidget *vista, qreal factor)
{
    auto *web = qobject_cast<QWebEngineView *>(vista);
    if (web == nullptr)
        return false;
    web->setZoomFactor(factor);
    return true;
}

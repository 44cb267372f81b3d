#pragma once

#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>

#include <memory>

class FiltroPeticiones;
class QLabel;
class QWebEngineProfile;

// The page of the browser pane. It comes from the supplier's site over the
// network, so whoever controls the site, or the way to it, controls the page:
// it may show the pumps' pages and nothing else. It goes nowhere outside the
// product pages' folder (no other site, no link handed to the desktop), opens
// no window, shows no box, fetches nothing from other sites and no service
// worker, is granted no permission, and forgets its history, so no "back"
// shows another pump under the current one's fields. Each product page asked
// for replaces the one shown, even when the renderer hangs or has died.
class PaginaProducto : public QWebEnginePage
{
    Q_OBJECT

public:
    // The renderer has this long to answer once a page is asked for; then it
    // is taken for hung, ended, and the page loaded in a new one.
    static constexpr int LimiteRenderizadorMs = 5000;
    // The most memory a renderer may take, far above what a product page
    // needs: past it the renderer ends, which the pane then says.
    static constexpr qint64 MemoriaRenderizador = qint64(1) << 30;

    PaginaProducto(QWebEngineProfile *perfil, QWidget *vista);

    // The settings of every page of the profile, only what a page of a
    // picture, references and a table needs, and its request filter: before
    // the profile's first page.
    static void prepararPerfil(QWebEngineProfile *perfil);

    [[nodiscard]] static bool esWeb(const QUrl &url);

    // Loads the product page; its folder is from then on the only place the
    // page may go to.
    void cargarProducto(const QUrl &url);

signals:
    // The renderer ended by itself (a crash, out of memory): the pane is blank.
    void paginaPerdida();

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                          QString *result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void limitarMemoria(qint64 pid);
    void comprobarRenderizador();
    void alTerminarRenderizador();
    void mostrarAviso();

    QWidget *m_vista;
    FiltroPeticiones *m_filtro;
    QLabel *m_aviso = nullptr;
    QTimer m_limite;
    QUrl m_pedida;
    QUrl m_carpeta;
    // The renderer's answer to the last search's question, shared with the
    // question's callback, which may come after the page is gone.
    std::shared_ptr<bool> m_respuesta;
    qint64 m_pidLimitado = 0;
    bool m_empezada = false;   // a load began since the last search
    bool m_terminada = false;  // and ended
    bool m_recargar = false;   // the renderer was ended for hanging: load again
};

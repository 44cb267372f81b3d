#include "window/browser/ContextoOpenGLCompartido.h"

// Qt WebEngine 6.4 requires the application's shared OpenGL context
// (Qt::AA_ShareOpenGLContexts, or a global share context) to exist before its
// libraries load: QtWebEngineCore looks for it as it loads, and its start
// reads it to describe the set-up, though it draws without the GPU here.
// Without one, each start warns ("Qt WebEngine seems to be initialized from
// a plugin. Please set Qt::AA_ShareOpenGLContexts ...") and, with that
// description on (QT_LOGGING_RULES=qt.webenginecontext.info=true), the first
// page crashes:
//   #3  <signal handler called>
//   #4  QOpenGLContext::format() const () from libQt6Gui.so.6
//   #5  ?? () from libQt6WebEngineCore.so.6
// Qt's own way, Qt::AA_ShareOpenGLContexts set before the application is
// made, would load the OpenGL driver at every start, whether a page is ever
// shown or not. So the context is made here, through Qt's private setter,
// just before the engine's module loads on its worker thread. Only the
// Qt WebEngine module asks for it (the metadata of its Q_PLUGIN_METADATA
// file); the Windows browser control and the tests' stand-in do not.
// Workaround W1 in docs/workarounds.md.

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QThread>
#include <private/qopenglcontext_p.h>

namespace {

QOpenGLContext *contexto = nullptr;

void borrarContexto()
{
    if (qt_gl_global_share_context() == contexto)
        qt_gl_set_global_share_context(nullptr);
    delete contexto;
    contexto = nullptr;
}

} // namespace

void crearContextoOpenGLCompartido(QThread *hiloGui)
{
    if (qt_gl_global_share_context() != nullptr)
        return;
    contexto = new QOpenGLContext;
    contexto->create();
    // It belongs to the GUI thread, as the one Qt makes would.
    if (contexto->thread() != hiloGui)
        contexto->moveToThread(hiloGui);
    qt_gl_set_global_share_context(contexto);
    qAddPostRoutine(borrarContexto);
}

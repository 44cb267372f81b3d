// The module the browser pane loads on Linux: one function that makes the
// application's shared OpenGL context, then loads the engine (navegador_web,
// beside this module) and hands over what it makes.
//
// Qt WebEngine 6.4 looks for that context as its libraries load, and its
// start reads it to describe the set-up, though it draws without the GPU.
// Without one, each start warns ("Qt WebEngine seems to be initialized from
// a plugin...") and, with that description on
// (QT_LOGGING_RULES=qt.webenginecontext.info=true), the first page crashes:
//   #3  <signal handler called>
//   #4  QOpenGLContext::format() const () from libQt6Gui.so.6
//   #5  ?? () from libQt6WebEngineCore.so.6
// The engine's libraries are linked into navegador_web, so they load only
// after this function has run. The program could have Qt make the context at
// its own start (Qt::AA_ShareOpenGLContexts), but every start would then
// load the OpenGL driver, whether a page is ever shown or not.
// Workaround W1 of the README's register.

#include "MotorWeb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QOpenGLContext>
#include <private/qopenglcontext_p.h>

#include <dlfcn.h>

namespace {

QOpenGLContext *contextoCompartido = nullptr;

void borrarContextoCompartido()
{
    if (qt_gl_global_share_context() == contextoCompartido)
        qt_gl_set_global_share_context(nullptr);
    delete contextoCompartido;
    contextoCompartido = nullptr;
}

// The folder this module was loaded from, where the engine lies too.
QString carpetaPropia()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&borrarContextoCompartido), &info) == 0 || info.dli_fname == nullptr)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

} // namespace

extern "C" Q_DECL_EXPORT QObject *motorDelModulo(QString *error)
{
    // Called from a worker when the pane warms up: the context belongs to
    // the GUI thread, as Qt's own would.
    if (qt_gl_global_share_context() == nullptr) {
        contextoCompartido = new QOpenGLContext;
        contextoCompartido->create();
        contextoCompartido->moveToThread(QCoreApplication::instance()->thread());
        qt_gl_set_global_share_context(contextoCompartido);
        qAddPostRoutine(borrarContextoCompartido);
    }
    QLibrary motor(QDir(carpetaPropia()).filePath(QStringLiteral("navegador_web")));
    const auto motorDelMotor = reinterpret_cast<MotorDelModulo>(motor.resolve(MotorDelModuloNombre));
    if (motorDelMotor == nullptr) {
        *error = motor.errorString();
        return nullptr;
    }
    return motorDelMotor(error);
}

#include "ModuloMotor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QPluginLoader>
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

bool ModuloMotor::preparar(QString &error)
{
    if (m_motor != nullptr)
        return true;
    // Qt WebEngine looks for the application's shared OpenGL context as its
    // libraries load. The application would make it at start-up if told to,
    // loading the driver whether a page is ever shown or not; made here, only
    // the engine pays it, and off the GUI thread when called from a worker.
    if (qt_gl_global_share_context() == nullptr) {
        contextoCompartido = new QOpenGLContext;
        contextoCompartido->create();
        contextoCompartido->moveToThread(QCoreApplication::instance()->thread());
        qt_gl_set_global_share_context(contextoCompartido);
        qAddPostRoutine(borrarContextoCompartido);
    }
    QPluginLoader cargador(QDir(carpetaPropia()).filePath(QStringLiteral("navegador_web")));
    QObject *web = cargador.instance();
    auto *motor = qobject_cast<MotorWeb *>(web);
    if (motor == nullptr || !motor->preparar(error)) {
        if (error.isEmpty())
            error = cargador.errorString();
        return false;
    }
    web->moveToThread(QCoreApplication::instance()->thread());
    m_motor = motor;
    return true;
}

void ModuloMotor::iniciar()
{
    m_motor->iniciar();
}

QWidget *ModuloMotor::crearVista(QWidget *parent)
{
    return m_motor->crearVista(parent);
}

void ModuloMotor::cargar(QWidget *vista, const QUrl &url)
{
    m_motor->cargar(vista, url);
}

#include "CargadorMotor.h"

#include "ContextoOpenGLCompartido.h"
#include "MotorWeb.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QPluginLoader>
#include <QThread>

MotorWeb *cargarMotorWeb(const QString &archivo, QThread *hiloGui, QString &error)
{
    QPluginLoader modulo(archivo);
    const auto noEsUnMotor = [&archivo] {
        return QStringLiteral("%1 no contiene un navegador").arg(QFileInfo(archivo).fileName());
    };
    const QJsonObject datos = modulo.metaData();
    if (datos.isEmpty()) {
        error = modulo.errorString();
        return nullptr;
    }
    if (datos.value(QLatin1String("IID")).toString() != QLatin1String(MotorWeb_iid)) {
        error = noEsUnMotor();
        return nullptr;
    }
    if (datos.value(QLatin1String("MetaData")).toObject().value(QLatin1String(MotorWebPideContextoOpenGL)).toBool())
        crearContextoOpenGLCompartido(hiloGui);

    QObject *raiz = modulo.instance();
    if (raiz == nullptr) {
        error = modulo.errorString();
        return nullptr;
    }
    auto *motor = qobject_cast<MotorWeb *>(raiz);
    if (motor == nullptr) {
        error = noEsUnMotor();
        return nullptr;
    }
    if (raiz->thread() != hiloGui)
        raiz->moveToThread(hiloGui);
    return motor;
}

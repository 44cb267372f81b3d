#include "window/browser/CargadorMotor.h"

#include "window/browser/ContextoOpenGLCompartido.h"
#include "window/browser/MotorWeb.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QThread>

#include <algorithm>

namespace {

// The engine reads its switches from the environment as it starts, after
// the module is loaded: the module's own go after the user's, and a switch
// the user gave keeps the user's value.
void anadirBanderas(const QJsonArray &banderas)
{
    QByteArray entorno = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const QList<QByteArray> dadas = entorno.simplified().split(' ');
    for (const QJsonValue &valor : banderas) {
        const QByteArray bandera = valor.toString().toUtf8();
        const qsizetype igual = bandera.indexOf('=');
        const QByteArray nombre = igual < 0 ? bandera : bandera.left(igual);
        const bool dada = std::any_of(dadas.cbegin(), dadas.cend(), [&nombre](const QByteArray &d) {
            return d == nombre || d.startsWith(nombre + '=');
        });
        if (!bandera.isEmpty() && !dada)
            entorno += (entorno.isEmpty() ? "" : " ") + bandera;
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", entorno);
}

} // namespace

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
    const QJsonObject pide = datos.value(QLatin1String("MetaData")).toObject();
    if (pide.value(QLatin1String(MotorWebPideContextoOpenGL)).toBool())
        crearContextoOpenGLCompartido(hiloGui);
    anadirBanderas(pide.value(QLatin1String(MotorWebPideBanderas)).toArray());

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

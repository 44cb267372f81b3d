#include "NavegadorWeb.h"

#include "Exceptions.h"
#include "MotorWeb.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>
#include <QVBoxLayout>

NavegadorWeb::NavegadorWeb(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void NavegadorWeb::Navigate(const QUrl &url)
{
    if (m_vista == nullptr) {
        m_motor = cargarMotor();
        m_vista = m_motor->crearVista(this);
        layout()->addWidget(m_vista);
    }
    m_direccion = url;
    m_motor->cargar(m_vista, url);
    emit navegacionIniciada(url);
}

MotorWeb *NavegadorWeb::cargarMotor()
{
    // Next to the program; from the build tree for the tests and benchmarks.
    QString error;
    for (const QString &carpeta : {QCoreApplication::applicationDirPath(), QStringLiteral(MOTOR_WEB_DIR)}) {
        QPluginLoader cargador(QDir(carpeta).filePath(QStringLiteral("navegador_motor")));
        if (auto *motor = qobject_cast<MotorWeb *>(cargador.instance()))
            return motor;
        error = cargador.errorString();
    }
    throw platform::Exception(QStringLiteral("No se puede cargar el navegador: ") + error);
}

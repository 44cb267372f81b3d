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

void NavegadorWeb::setCarpetaMotor(const QString &carpeta)
{
    m_carpetaMotor = carpeta;
}

MotorWeb *NavegadorWeb::cargarMotor() const
{
    // Only from the program's own installation, by an absolute file name:
    // a bare name would make the loader search Qt's library paths as well.
    const QString carpeta = m_carpetaMotor.isEmpty()
            ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(MOTOR_DESDE_PROGRAMA))
            : m_carpetaMotor;
    QPluginLoader cargador(QDir::cleanPath(QDir(carpeta).absoluteFilePath(QStringLiteral(MOTOR_WEB_ARCHIVO))));
    if (auto *motor = qobject_cast<MotorWeb *>(cargador.instance()))
        return motor;
    throw platform::Exception(QStringLiteral("No se puede cargar el navegador: ") + cargador.errorString());
}

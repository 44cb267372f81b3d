#include "MotorPrueba.h"

#include <QUrl>
#include <QWidget>

extern "C" Q_DECL_EXPORT QObject *motorDelModulo(QString *)
{
    static auto *const motor = new MotorPrueba;
    return motor;
}

bool MotorPrueba::preparar(QString &)
{
    return true;
}

void MotorPrueba::iniciar()
{
}

QWidget *MotorPrueba::crearVista(QWidget *parent)
{
    return new QWidget(parent);
}

void MotorPrueba::cargar(QWidget *vista, const QUrl &url)
{
    vista->setProperty("direccion", url);
}

#include "MotorPrueba.h"

#include <QUrl>
#include <QWidget>

// Nothing to start: the views are plain widgets.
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

bool MotorPrueba::alTerminarCarga(QWidget *, std::function<void(bool)>)
{
    return false;
}

bool MotorPrueba::escalar(QWidget *vista, qreal factor)
{
    vista->setProperty("escala", factor);
    return true;
}

#include "window/OpcionesVentana.h"

#include "config-consultarbombasagua.h"

OpcionesVentana::OpcionesVentana()
    : urlBaseBombas(QStringLiteral(URL_BASE_BOMBAS))
    , emailPedidos(QStringLiteral(EMAIL_PEDIDOS))
    , contenido(&BombasIncorporadas)
    , carpetaMotor(QStringLiteral(MOTOR_DESDE_PROGRAMA))
    , archivoMotor(QStringLiteral(MOTOR_WEB_ARCHIVO))
    , calentarMotor(true)
    , idEscritorio(QStringLiteral(ID_ESCRITORIO))
{
}

#pragma once

#include "MotorWeb.h"

#include <QObject>

// The module the browser pane loads. It prepares what Qt WebEngine expects
// to find when its libraries load (the application's shared OpenGL context),
// then loads the engine (navegador_web, beside it) and hands every call on.
class ModuloMotor : public QObject, public MotorWeb
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID MotorWeb_iid FILE "motorweb.json")
    Q_INTERFACES(MotorWeb)

public:
    [[nodiscard]] bool preparar(QString &error) override;
    void iniciar() override;
    [[nodiscard]] QWidget *crearVista(QWidget *parent) override;
    void cargar(QWidget *vista, const QUrl &url) override;

private:
    MotorWeb *m_motor = nullptr;
};

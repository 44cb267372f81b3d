#pragma once

#include "window/browser/MotorWeb.h"

#include <QObject>

// The browser pane's engine for the window tests: its views are plain
// widgets that note the address they were asked to load, in the property
// "direccion", and the factor they are drawn at, in "escala". Nothing is
// started and nothing leaves the process; no page ever ends loading.
class MotorPrueba : public QObject, public MotorWeb
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID MotorWeb_iid FILE "MotorPrueba.json")
    Q_INTERFACES(MotorWeb)

public:
    void iniciar() override;
    [[nodiscard]] QWidget *crearVista(QWidget *parent) override;
    void cargar(QWidget *vista, const QUrl &url) override;
    bool alTerminarCarga(QWidget *vista, std::function<void(bool)> aviso) override;
    bool escalar(QWidget *vista, qreal factor) override;
};

#pragma once

#include "MotorWeb.h"

#include <QObject>

// The browser pane's engine for the window tests: its views are plain
// widgets that note the address they were asked to load, in the property
// "direccion". Nothing is started and nothing leaves the process.
class MotorPrueba : public QObject, public MotorWeb
{
    Q_OBJECT
    Q_INTERFACES(MotorWeb)

public:
    [[nodiscard]] bool preparar(QString &error) override;
    void iniciar() override;
    [[nodiscard]] QWidget *crearVista(QWidget *parent) override;
    void cargar(QWidget *vista, const QUrl &url) override;
};

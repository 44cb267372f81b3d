#pragma once

#include "MotorWeb.h"

#include <QObject>

class QWebEngineProfile;

// The browser pane's engine: Qt WebEngine, drawing in software. Loaded by
// the module the pane loads (CargadorMotor.cpp) once what it expects is ready.
class MotorWebEngine : public QObject, public MotorWeb
{
    Q_OBJECT
    Q_INTERFACES(MotorWeb)

public:
    [[nodiscard]] bool preparar(QString &error) override;
    void iniciar() override;
    [[nodiscard]] QWidget *crearVista(QWidget *parent) override;
    void cargar(QWidget *vista, const QUrl &url) override;
    void alTerminarCarga(QWidget *vista, std::function<void(bool)> aviso) override;

private:
    QWebEngineProfile *m_perfil = nullptr;
};

#pragma once

#include "window/browser/MotorWeb.h"

#include <QObject>

class QWebEngineProfile;

// The browser pane's engine on Linux: Qt WebEngine, drawing in software.
// Its module's metadata asks the loader for the shared OpenGL context that
// Qt WebEngine needs before it loads (window/browser/ContextoOpenGLCompartido.cpp).
class MotorWebEngine : public QObject, public MotorWeb
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID MotorWeb_iid FILE "MotorWebEngine.json")
    Q_INTERFACES(MotorWeb)

public:
    void iniciar() override;
    [[nodiscard]] QWidget *crearVista(QWidget *parent) override;
    void cargar(QWidget *vista, const QUrl &url) override;
    bool alTerminarCarga(QWidget *vista, std::function<void(bool)> aviso) override;
    bool escalar(QWidget *vista, qreal factor) override;

private:
    QWebEngineProfile *m_perfil = nullptr;
};

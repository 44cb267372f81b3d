#pragma once

#include "window/browser/MotorWeb.h"

#include <QObject>
#include <QUrl>

// The browser pane's engine on Windows: the shell's web browser control
// (Shell.Explorer.2), hosted through ActiveQt. It renders with the newest
// engine the control has, follows no link away from the product pages and
// opens no windows. Where the control cannot be created, the pane shows one
// line saying so and each page opens in the user's default browser.
class MotorExplorador : public QObject, public MotorWeb
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID MotorWeb_iid)
    Q_INTERFACES(MotorWeb)

public:
    void iniciar() override;
    [[nodiscard]] QWidget *crearVista(QWidget *parent) override;
    void cargar(QWidget *vista, const QUrl &url) override;
    // The control tells no load's end, and follows the system's scale alone.
    bool alTerminarCarga(QWidget *vista, std::function<void(bool)> aviso) override;
    bool escalar(QWidget *vista, qreal factor) override;

private:
    // The control's own events, by name, with their arguments as COM passes them.
    void alEvento(const QString &nombre, int cuenta, void *argumentos);

    // Folder of the product pages the pane asked for: the only place the control may go.
    QUrl m_base;
    bool m_iniciado = false;
};

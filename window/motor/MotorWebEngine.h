/*
 * Qt plugin that hands out web views as plain QWidget pointers.
 */
#pragma once

#include "MotorWeb.h"

#include <QObject>

// The browser pane's engine: Qt WebEngine.
class MotorWebEngine : public QObject, public MotorWeb
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID MotorWeb_iid FILE "motorweb.json")
    Q_INTERFACES(MotorWeb)

public:
    // A non-null parent owns and deletes the view.
    [[nodiscard]] QWidget *crearVista(QWidget *parent) override;
    void cargar(QWidget *vista, const QUrl &url) override;
};

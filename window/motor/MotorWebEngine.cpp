/*
 * Creates web views and navigates them.
 */
#include "MotorWebEngine.h"

#include <QWebEngineView>

QWidget *MotorWebEngine::crearVista(QWidget *parent)
{
    return new QWebEngineView(parent);
}

void MotorWebEngine::cargar(QWidget *vista, const QUrl &url)
{
    // The cast yields null for null or other widgets, which are ignored.
    if (auto *web = qobject_cast<QWebEngineView *>(vista))
        web->load(url);
}

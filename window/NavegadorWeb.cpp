#include "NavegadorWeb.h"

#include <QVBoxLayout>
#include <QWebEngineView>

NavegadorWeb::NavegadorWeb(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void NavegadorWeb::Navigate(const QUrl &url)
{
    if (m_vista == nullptr) {
        m_vista = new QWebEngineView(this);
        m_vista->setObjectName(QStringLiteral("WebBrowser1Vista"));
        layout()->addWidget(m_vista);
    }
    m_direccion = url;
    m_vista->load(url);
    emit navegacionIniciada(url);
}

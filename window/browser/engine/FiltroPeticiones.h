#pragma once

#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

// What a product page may fetch: its pictures, styles and frames from the
// supplier's own site (the scheme, host and port of the page asked for),
// never a service worker, which would answer every later page in its place,
// nor anything from another site, which could stand in for the supplier's
// pictures and prices or follow the clerk around.
class FiltroPeticiones : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    explicit FiltroPeticiones(QObject *parent = nullptr);

    // The page asked for: its site is the only one requests may go to.
    void setSitio(const QUrl &pagina);

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    QUrl m_sitio; // scheme, host and port only
};

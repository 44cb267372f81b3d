#pragma once

#include <QUrl>
#include <QWidget>

class QWebEngineView;

// The browser pane. The web engine is costly to start, so the view is
// created inside the pane only when the first page is requested.
class NavegadorWeb : public QWidget
{
    Q_OBJECT

public:
    explicit NavegadorWeb(QWidget *parent = nullptr);

    // Starts loading the page and returns at once.
    void Navigate(const QUrl &url);

    // Null until the first page is requested.
    [[nodiscard]] QWebEngineView *vista() const { return m_vista; }
    [[nodiscard]] QUrl direccion() const { return m_direccion; }

signals:
    void navegacionIniciada(const QUrl &url);

private:
    QWebEngineView *m_vista = nullptr;
    QUrl m_direccion;
};

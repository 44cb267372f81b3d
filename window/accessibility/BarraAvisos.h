#pragma once

#include <QStringList>
#include <QWidget>

// Where the window tells a screen reader what an action did ("Pedido
// copiado"), without taking the focus from where the user works and without
// anything shown. A reader meets it as a status bar in which a notification
// appears for each text: Orca speaks a notification as it appears, and one in
// a status bar by its text alone, with no role word before it. The bar stays
// hidden; only the reader sees it.
class BarraAvisos : public QWidget
{
    Q_OBJECT

public:
    explicit BarraAvisos(QWidget *parent);

    // Tells the reader the text once: now, or, while the window is not the
    // active one (a box of its own has just closed), once it is active again
    // and the reader has been told where the focus is; that notice would
    // otherwise cut the text short.
    void anunciar(const QString &texto);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mostrar(const QString &texto);

    QStringList m_pendientes;
};

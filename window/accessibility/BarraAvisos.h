#pragma once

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

    // Tells the reader the text once, now.
    void anunciar(const QString &texto);
};

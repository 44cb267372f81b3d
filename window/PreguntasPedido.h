#pragma once

#include "order/DiarioPedido.h"

#include <QObject>
#include <QString>

#include <functional>

class Pedido;
class QSessionManager;
class QWidget;

// What the window asks and tells the user of the order's journal: the orders
// an earlier run left behind, offered at the start; the lines not on the
// disk while the journal's folder fails, in the window's title and a box
// when it starts and when it ends; the order not copied, before the window
// closes or the session ends; and the journal that cannot be removed. Its
// boxes open once the order's own work is done, never in its middle.
class PreguntasPedido : public QObject
{
    Q_OBJECT

public:
    // How an amount is shown, what a screen reader is told, and the window's
    // focus given back to the clerk after a box.
    struct Ventana
    {
        std::function<QString(long double)> textoNumero;
        std::function<void(const QString &)> anunciar;
        std::function<void()> volver;
    };

    PreguntasPedido(QWidget *ventana, Pedido *pedido, Ventana funciones);

    // Orders that an earlier run left behind: one question for all of them.
    void ofrecerPedidos();
    // Closing would lose lines not yet copied: true once the user lets it.
    [[nodiscard]] bool confirmarCierre();
    // The order ended normally: its journal goes, or the user is told why not.
    void terminarDiario();

    // "1 línea", "3 líneas".
    [[nodiscard]] static QString cuentaLineas(qsizetype n);
    [[nodiscard]] static QString textoDanados(const QList<DiarioPedido::Danado> &danados);

private:
    void alTerminarSesion(QSessionManager &gestor);
    void avisarGuardado(bool guardado);
    // The box opens once the event loop runs again.
    void mostrarLuego(const QString &texto);

    QWidget *m_ventana;
    Pedido *m_pedido;
    Ventana m_funciones;
};

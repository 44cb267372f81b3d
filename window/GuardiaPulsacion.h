#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Ends a mouse press early. When the focus change that a press makes runs
// something that already stands for the whole press (a search that showed a
// modal box, or a search for a press on its own button), the rest of the
// press must not reach the control under the mouse: no drop-down, no change
// of selection, no click, no context menu.
class GuardiaPulsacion : public QObject
{
    Q_OBJECT

public:
    explicit GuardiaPulsacion(QWidget *ventana);

    // Runs the action from inside the focus change of a mouse press. The rest
    // of that press is cancelled when the action blocked the window with a
    // modal box, or always when `anularSiempre`. True when a modal box was shown.
    bool durantePulsacion(const std::function<void()> &accion, bool anularSiempre);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Estado { Libre, AnularPulsacion, AnularHastaSoltar };

    // The press is over: nothing more to cancel, nothing more to watch.
    void liberar();
    [[nodiscard]] bool esDeLaVentana(QObject *objeto) const;

    QWidget *m_ventana;
    Estado m_estado = Estado::Libre;
    bool m_bloqueada = false;
};

#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;
class QWindow;

// The window's own keys (Alt+C, Ctrl+Shift+C…), taken from the key presses
// that reach the window, in the same stream as the text typed into its
// boxes. A toolkit shortcut fires as its key reaches the program, ahead of
// the keys typed before it that a screen reader still holds (Qt's bridge to
// the accessibility bus hands each key on only once the reader has seen it):
// a search would run on half a reference, a copy miss the line just added.
class TeclasVentana : public QObject
{
    Q_OBJECT

public:
    explicit TeclasVentana(QWidget *ventana);

    // The action runs when the key is pressed with the focus anywhere in the
    // window, or only where `propia` says the key is the window's: elsewhere
    // the key goes on to the focused control.
    void anadir(const QKeySequence &tecla, std::function<void()> accion, std::function<bool()> propia = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Tecla
    {
        QKeyCombination combinacion;
        std::function<void()> accion;
        std::function<bool()> propia;
    };

    QWidget *m_ventana;
    // The window's native window, where every key for its controls arrives
    // first: it exists only once the window is shown.
    QPointer<QWindow> m_nativa;
    QList<Tecla> m_teclas;
};

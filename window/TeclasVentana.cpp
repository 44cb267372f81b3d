#include "window/TeclasVentana.h"

#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

TeclasVentana::TeclasVentana(QWidget *ventana)
    : QObject(ventana)
    , m_ventana(ventana)
{
    ventana->installEventFilter(this);
}

void TeclasVentana::anadir(const QKeySequence &tecla, std::function<void()> accion, std::function<bool()> propia)
{
    m_teclas.append({tecla[0], std::move(accion), std::move(propia)});
}

bool TeclasVentana::eventFilter(QObject *watched, QEvent *event)
{
    // Keys are taken where the window's native window receives them, before
    // any control does: a line edit would type Alt+C's letter. The native
    // window is made when the window is first shown, or again after it is
    // destroyed.
    if (watched == m_ventana) {
        if (event->type() == QEvent::Show && m_ventana->windowHandle() != m_nativa) {
            if (m_nativa != nullptr)
                m_nativa->removeEventFilter(this);
            m_nativa = m_ventana->windowHandle();
            if (m_nativa != nullptr)
                m_nativa->installEventFilter(this);
        }
        return false;
    }
    if (watched != m_nativa || event->type() != QEvent::KeyPress)
        return false;
    const auto *tecla = static_cast<QKeyEvent *>(event);
    // The number pad's keys count as the main keyboard's.
    const QKeyCombination pulsada(tecla->modifiers() & ~Qt::KeypadModifier, Qt::Key(tecla->key()));
    for (const Tecla &suya : std::as_const(m_teclas)) {
        if (suya.combinacion != pulsada || (suya.propia && !suya.propia()))
            continue;
        // A key held down acts once: its repeats would take back one line
        // after another.
        if (!tecla->isAutoRepeat())
            suya.accion();
        return true;
    }
    return false;
}

#include "window/GuardiaPulsacion.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

GuardiaPulsacion::GuardiaPulsacion(QWidget *ventana)
    : QObject(ventana)
    , m_ventana(ventana)
{
}

bool GuardiaPulsacion::durantePulsacion(const std::function<void()> &accion, bool anularSiempre)
{
    // The press reaches the control under the mouse after the focus change,
    // so only an application-wide filter sees it before that control does. It
    // watches from before the action, which may block the window, until the
    // press is over.
    qApp->installEventFilter(this);
    m_bloqueada = false;
    accion();
    const bool bloqueada = m_bloqueada;
    if (!anularSiempre && !bloqueada) {
        if (m_estado == Estado::Libre)
            qApp->removeEventFilter(this);
    } else {
        m_estado = Estado::AnularPulsacion;
        // A focus change without a press behind it (the wheel) cancels nothing
        // once control is back in the event loop.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_estado == Estado::AnularPulsacion)
                    liberar();
            },
            Qt::QueuedConnection);
    }
    return bloqueada;
}

void GuardiaPulsacion::liberar()
{
    m_estado = Estado::Libre;
    qApp->removeEventFilter(this);
}

bool GuardiaPulsacion::esDeLaVentana(QObject *objeto) const
{
    auto *widget = qobject_cast<QWidget *>(objeto);
    return widget != nullptr && widget->window() == m_ventana;
}

bool GuardiaPulsacion::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type tipo = event->type();
    if (tipo == QEvent::WindowBlocked && watched == m_ventana) {
        m_bloqueada = true;
        return false;
    }
    if (m_estado == Estado::Libre || !esDeLaVentana(watched))
        return false;

    switch (tipo) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto *raton = static_cast<QMouseEvent *>(event);
        if (m_estado == Estado::AnularHastaSoltar && raton->buttons() == raton->button()) {
            // A new press: the release of the cancelled one went to the box.
            liberar();
            return false;
        }
        m_estado = Estado::AnularHastaSoltar;
        event->accept();
        return true;
    }
    case QEvent::MouseMove:
        if (static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton) {
            liberar();
            return false;
        }
        return m_estado == Estado::AnularHastaSoltar;
    case QEvent::MouseButtonRelease:
        if (m_estado != Estado::AnularHastaSoltar)
            return false;
        if (static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton)
            liberar();
        event->accept();
        return true;
    case QEvent::ContextMenu:
        return m_estado == Estado::AnularHastaSoltar;
    default:
        return false;
    }
}

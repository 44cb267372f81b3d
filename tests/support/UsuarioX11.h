#pragma once

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMap>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QWindow>

// A user's own mouse and keyboard on the X server the test runs on: the input
// goes through the server (XTEST, sent by xdotool) and the window manager, as
// a person's would. Each call returns once the program has received the
// input, so a modal box that it opens has been answered by then.
class UsuarioX11 : public QObject
{
public:
    UsuarioX11() { qApp->installEventFilter(this); }
    ~UsuarioX11() override { qApp->removeEventFilter(this); }

    // Puts the pointer on a point of a control (its middle by default).
    [[nodiscard]] bool mover(const QWidget *control, QPoint punto = QPoint(-1, -1))
    {
        if (punto == QPoint(-1, -1))
            punto = control->rect().center();
        const QPoint global = control->mapToGlobal(punto);
        if (QCursor::pos() == global)
            return true;
        if (!xdotool({"mousemove", QString::number(global.x()), QString::number(global.y())}))
            return false;
        // The program sees the move once the pointer is where it was sent.
        return QTest::qWaitFor([&] { return QCursor::pos() == global; });
    }

    [[nodiscard]] bool pulsar(Qt::MouseButton boton = Qt::LeftButton)
    {
        return enviar(QEvent::MouseButtonPress, {"mousedown", numero(boton)});
    }
    [[nodiscard]] bool soltar(Qt::MouseButton boton = Qt::LeftButton)
    {
        return enviar(QEvent::MouseButtonRelease, {"mouseup", numero(boton)});
    }
    [[nodiscard]] bool clic(const QWidget *control, QPoint punto = QPoint(-1, -1),
                            Qt::MouseButton boton = Qt::LeftButton)
    {
        return mover(control, punto) && pulsar(boton) && soltar(boton);
    }
    [[nodiscard]] bool dobleClic(const QWidget *control)
    {
        return mover(control) && enviar(QEvent::MouseButtonDblClick, {"click", "--repeat", "2", "1"});
    }
    // One notch of the wheel, away from the user (up) or towards.
    [[nodiscard]] bool rueda(bool arriba)
    {
        return enviar(QEvent::Wheel, {"click", arriba ? "4" : "5"});
    }
    // Keys in xdotool's names: "Return", "KP_Enter", "ctrl+c". Waits for the
    // presses: a box that a key opens takes its release.
    [[nodiscard]] bool teclas(const QString &combinacion)
    {
        return enviar(QEvent::KeyPress, {"key", combinacion}, int(combinacion.count(u'+')) + 1);
    }
    [[nodiscard]] bool bajarTecla(const QString &tecla) { return enviar(QEvent::KeyPress, {"keydown", tecla}); }
    [[nodiscard]] bool subirTecla(const QString &tecla) { return enviar(QEvent::KeyRelease, {"keyup", tecla}); }
    [[nodiscard]] bool escribir(const QString &texto)
    {
        return enviar(QEvent::KeyPress, {"type", "--delay", "20", texto}, int(texto.size()));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Counted where the input enters the program: at its windows.
        if (qobject_cast<QWindow *>(watched) != nullptr)
            ++m_recibidos[event->type()];
        return false;
    }

private:
    static QString numero(Qt::MouseButton boton)
    {
        return QString::number(boton == Qt::LeftButton ? 1 : boton == Qt::MiddleButton ? 2 : 3);
    }

    [[nodiscard]] bool enviar(QEvent::Type esperado, const QStringList &argumentos, int cuantos = 1)
    {
        const int meta = m_recibidos.value(esperado) + cuantos;
        return xdotool(argumentos) && QTest::qWaitFor([&] { return m_recibidos.value(esperado) >= meta; }, 10000);
    }

    static bool xdotool(const QStringList &argumentos)
    {
        if (QProcess::execute(QStringLiteral("xdotool"), argumentos) == 0)
            return true;
        qWarning("xdotool %s failed", qPrintable(argumentos.join(u' ')));
        return false;
    }

    QMap<QEvent::Type, int> m_recibidos;
};

#pragma once

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xtest.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>

// A user's own mouse and keyboard on the X server the test runs on: the input
// goes through the server (XTEST, on the program's own connection) and the
// window manager, as a person's would. Each call returns once the program
// has received the input, so a modal box that it opens has been answered by
// then.
class UsuarioX11 : public QObject
{
public:
    UsuarioX11()
    {
        const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 == nullptr)
            qFatal("the user's input needs the program on an X server");
        m_conexion = x11->connection();
        m_raiz = xcb_setup_roots_iterator(xcb_get_setup(m_conexion)).data->root;
        leerTeclado();
        qApp->installEventFilter(this);
    }
    ~UsuarioX11() override { qApp->removeEventFilter(this); }

    UsuarioX11(const UsuarioX11 &) = delete;
    UsuarioX11 &operator=(const UsuarioX11 &) = delete;

    // Puts the pointer on a point of a control (its middle by default).
    [[nodiscard]] bool mover(const QWidget *control, QPoint punto = QPoint(-1, -1))
    {
        if (punto == QPoint(-1, -1))
            punto = control->rect().center();
        const QPoint global = control->mapToGlobal(punto);
        // The X server counts in the screen's own pixels; the program, at a
        // scale, in its logical ones, rounded either way.
        const auto llegado = [&global] { return (QCursor::pos() - global).manhattanLength() <= 1; };
        if (QCursor::pos() == global)
            return true;
        if (!fingir(XCB_MOTION_NOTIFY, 0, (QPointF(global) * control->devicePixelRatioF()).toPoint()))
            return false;
        // The program sees the move once the pointer is where it was sent.
        return QTest::qWaitFor(llegado);
    }

    [[nodiscard]] bool pulsar(Qt::MouseButton boton = Qt::LeftButton)
    {
        return enviar(QEvent::MouseButtonPress, 1, [&] { return fingir(XCB_BUTTON_PRESS, numero(boton)); });
    }
    [[nodiscard]] bool soltar(Qt::MouseButton boton = Qt::LeftButton)
    {
        return enviar(QEvent::MouseButtonRelease, 1, [&] { return fingir(XCB_BUTTON_RELEASE, numero(boton)); });
    }
    [[nodiscard]] bool clic(const QWidget *control, QPoint punto = QPoint(-1, -1),
                            Qt::MouseButton boton = Qt::LeftButton)
    {
        return mover(control, punto) && pulsar(boton) && soltar(boton);
    }
    // Two clicks, the second sent once the program has the first: sent
    // together, the second was at times lost on its way, while the window
    // manager still had the first press in hand.
    [[nodiscard]] bool dobleClic(const QWidget *control)
    {
        const int meta = m_recibidos.value(QEvent::MouseButtonDblClick) + 1;
        return mover(control) && pulsar() && soltar() && pulsar() && soltar()
               && m_recibidos.value(QEvent::MouseButtonDblClick) >= meta;
    }
    // One notch of the wheel, away from the user (up) or towards.
    [[nodiscard]] bool rueda(bool arriba)
    {
        const xcb_button_t boton = arriba ? 4 : 5;
        return enviar(QEvent::Wheel, 1,
                      [&] { return fingir(XCB_BUTTON_PRESS, boton) && fingir(XCB_BUTTON_RELEASE, boton); });
    }

    // Keys by their X names, joined by "+" ("Return", "KP_Enter", "shift+Tab",
    // "ctrl+c"): pressed in order, released the other way round. Waits for
    // the presses: a box that a key opens takes its release.
    [[nodiscard]] bool teclas(const QString &combinacion)
    {
        QList<Tecla> pulsadas;
        for (const QString &nombre : combinacion.split(u'+')) {
            const std::optional<Tecla> tecla = teclaDe(nombre);
            if (!tecla)
                return false;
            pulsadas << *tecla;
        }
        return pulsarJuntas(pulsadas);
    }
    [[nodiscard]] bool bajarTecla(const QString &nombre)
    {
        const std::optional<Tecla> tecla = teclaDe(nombre);
        return tecla && enviar(QEvent::KeyPress, 1, [&] { return fingir(XCB_KEY_PRESS, tecla->codigo); });
    }
    [[nodiscard]] bool subirTecla(const QString &nombre)
    {
        const std::optional<Tecla> tecla = teclaDe(nombre);
        return tecla && enviar(QEvent::KeyRelease, 1, [&] { return fingir(XCB_KEY_RELEASE, tecla->codigo); });
    }
    // Types the text a character at a time, each once the last has arrived.
    // Only characters on the server's keyboard, with or without Shift.
    [[nodiscard]] bool escribir(const QString &texto)
    {
        for (const char32_t caracter : texto.toUcs4()) {
            const std::optional<Tecla> tecla =
                teclaDeSimbolo(xkb_utf32_to_keysym(caracter), QString::fromUcs4(&caracter, 1));
            if (!tecla || !pulsarJuntas({*tecla}))
                return false;
        }
        return true;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Counted where the input enters the program: at its windows, as it
        // comes from the server (a screen reader's bridge hands keys on again
        // later). A key that is a shortcut never reaches them: the
        // shortcut's action has it.
        if (qobject_cast<QWindow *>(watched) != nullptr && event->spontaneous())
            ++m_recibidos[event->type()];
        else if (event->type() == QEvent::Shortcut)
            ++m_recibidos[QEvent::KeyPress];
        return false;
    }

private:
    struct Tecla
    {
        xcb_keycode_t codigo = 0;
        bool conMayusculas = false; // the symbol is on the key's shifted level
    };

    static xcb_button_t numero(Qt::MouseButton boton)
    {
        return boton == Qt::LeftButton ? 1 : boton == Qt::MiddleButton ? 2 : 3;
    }

    // The keyboard as the server maps it: each key's symbols, unshifted and
    // shifted first.
    void leerTeclado()
    {
        const xcb_setup_t *datos = xcb_get_setup(m_conexion);
        m_primera = datos->min_keycode;
        const auto pedido =
            xcb_get_keyboard_mapping(m_conexion, datos->min_keycode, datos->max_keycode - datos->min_keycode + 1);
        xcb_get_keyboard_mapping_reply_t *mapa = xcb_get_keyboard_mapping_reply(m_conexion, pedido, nullptr);
        if (mapa == nullptr)
            qFatal("the X server gave no keyboard mapping");
        m_porTecla = mapa->keysyms_per_keycode;
        const xcb_keysym_t *simbolos = xcb_get_keyboard_mapping_keysyms(mapa);
        m_simbolos = QList<xcb_keysym_t>(simbolos, simbolos + xcb_get_keyboard_mapping_keysyms_length(mapa));
        std::free(mapa);
    }

    [[nodiscard]] std::optional<Tecla> teclaDe(const QString &nombre) const
    {
        // The modifiers by their short names, as users write them.
        static const QHash<QString, QString> modificadores = {
            {QStringLiteral("ctrl"), QStringLiteral("Control_L")},
            {QStringLiteral("shift"), QStringLiteral("Shift_L")},
            {QStringLiteral("alt"), QStringLiteral("Alt_L")},
            {QStringLiteral("super"), QStringLiteral("Super_L")},
        };
        const QString simbolo = modificadores.value(nombre.toLower(), nombre);
        return teclaDeSimbolo(xkb_keysym_from_name(qPrintable(simbolo), XKB_KEYSYM_NO_FLAGS), nombre);
    }

    [[nodiscard]] std::optional<Tecla> teclaDeSimbolo(xkb_keysym_t simbolo, const QString &nombre) const
    {
        if (simbolo != XKB_KEY_NoSymbol) {
            for (int nivel = 0; nivel < qMin(m_porTecla, 2); ++nivel) {
                for (qsizetype i = nivel; i < m_simbolos.size(); i += m_porTecla) {
                    if (m_simbolos[i] == simbolo)
                        return Tecla{xcb_keycode_t(m_primera + i / m_porTecla), nivel == 1};
                }
            }
        }
        qWarning("no key of the X server's keyboard gives \"%s\"", qPrintable(nombre));
        return std::nullopt;
    }

    // Presses the keys in order (with Shift first for a shifted symbol),
    // releases them the other way round, and waits for the presses.
    [[nodiscard]] bool pulsarJuntas(const QList<Tecla> &teclas)
    {
        QList<xcb_keycode_t> codigos;
        for (const Tecla &tecla : teclas) {
            if (tecla.conMayusculas) {
                const std::optional<Tecla> mayusculas = teclaDe(QStringLiteral("shift"));
                if (!mayusculas)
                    return false;
                codigos << mayusculas->codigo;
            }
            codigos << tecla.codigo;
        }
        if (!focoEnElPrograma())
            return false;
        return enviar(QEvent::KeyPress, int(codigos.size()), [&] {
            for (const xcb_keycode_t codigo : std::as_const(codigos)) {
                if (!fingir(XCB_KEY_PRESS, codigo))
                    return false;
            }
            for (auto i = codigos.crbegin(); i != codigos.crend(); ++i) {
                if (!fingir(XCB_KEY_RELEASE, *i))
                    return false;
            }
            return true;
        });
    }

    // Keys go where the X server has its focus, as a keyboard's do. When a
    // box closes, the window manager gives the focus back to the window a
    // moment later, on a loaded machine after the toolkit has already made
    // the window active: keys sent before then reach no window of the program.
    [[nodiscard]] bool focoEnElPrograma()
    {
        return QTest::qWaitFor(
            [this] {
                xcb_get_input_focus_reply_t *foco =
                    xcb_get_input_focus_reply(m_conexion, xcb_get_input_focus(m_conexion), nullptr);
                if (foco == nullptr)
                    return false;
                const xcb_window_t ventana = foco->focus;
                std::free(foco);
                const QWindowList ventanas = QGuiApplication::topLevelWindows();
                return std::any_of(ventanas.begin(), ventanas.end(), [ventana](const QWindow *w) {
                    return w->isVisible() && w->winId() == ventana;
                });
            },
            10000);
    }

    // Sends the input, then waits until the program's windows received that
    // many events of the type.
    [[nodiscard]] bool enviar(QEvent::Type esperado, int cuantos, const std::function<bool()> &mandar)
    {
        const int meta = m_recibidos.value(esperado) + cuantos;
        return mandar() && QTest::qWaitFor([&] { return m_recibidos.value(esperado) >= meta; }, 10000);
    }

    // One event through the server's XTEST extension, as from the real
    // devices. A motion puts the pointer at that point of the screen.
    [[nodiscard]] bool fingir(uint8_t tipo, uint8_t detalle, QPoint punto = {})
    {
        const xcb_void_cookie_t pedido =
            xcb_test_fake_input_checked(m_conexion, tipo, detalle, XCB_CURRENT_TIME, m_raiz, int16_t(punto.x()),
                                        int16_t(punto.y()), XCB_NONE);
        if (xcb_generic_error_t *error = xcb_request_check(m_conexion, pedido)) {
            qWarning("XTEST refused event %d (%d): X error %d", tipo, detalle, error->error_code);
            std::free(error);
            return false;
        }
        return true;
    }

    xcb_connection_t *m_conexion = nullptr;
    xcb_window_t m_raiz = XCB_NONE;
    xcb_keycode_t m_primera = 0;
    int m_porTecla = 0;
    QList<xcb_keysym_t> m_simbolos;
    QMap<QEvent::Type, int> m_recibidos;
};

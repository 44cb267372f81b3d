#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <utility>

// Watches for message boxes while it lives, and answers each from inside
// the box's own event loop as soon as it is shown (or, if asked, once it is
// the active window), so the call that opened the box returns once the box
// is answered. A box it took that is still open after PlazoCaja (an answer
// lost on its way, a key the desktop dropped) is noted in fallos() and
// closed: the test fails instead of waiting inside the box for ever. The
// next boxes take the answers queued, in order; the rest take the default.
// Of several watchers alive at once, the newest that has an answer takes the
// box: one whose queue is used up and whose default is to leave boxes alone
// passes them to the older ones.
class VigiaCajas : public QObject
{
public:
    // What a box showed when it was answered.
    struct Caja
    {
        QString titulo;
        QString texto;
        QMessageBox::Icon icono = QMessageBox::NoIcon;
        QStringList botones;
        Qt::TextFormat formato = Qt::AutoText;
        QString porDefecto;
    };

    struct Respuesta
    {
        enum class Tipo { Dejar, Aceptar, Boton, Escape, Intro, Inesperada, Accion };
        Tipo tipo = Tipo::Aceptar;
        QString boton;
        std::function<bool(QMessageBox *)> accion;

        // As the default: the boxes go to an older watcher.
        [[nodiscard]] static Respuesta dejar() { return {Tipo::Dejar, {}, {}}; }
        // The box's OK button, or its first.
        [[nodiscard]] static Respuesta aceptar() { return {Tipo::Aceptar, {}, {}}; }
        // The button of that caption.
        [[nodiscard]] static Respuesta pulsar(const QString &titulo) { return {Tipo::Boton, titulo, {}}; }
        // The key sent to the box.
        [[nodiscard]] static Respuesta escape() { return {Tipo::Escape, {}, {}}; }
        [[nodiscard]] static Respuesta intro() { return {Tipo::Intro, {}, {}}; }
        // Noted as a box that no test expected, and closed.
        [[nodiscard]] static Respuesta inesperada() { return {Tipo::Inesperada, {}, {}}; }
        // The test's own answer (real keys, or a look at the box first):
        // false when it could not answer, and the box is then closed.
        [[nodiscard]] static Respuesta hacer(std::function<bool(QMessageBox *)> accion)
        {
            return {Tipo::Accion, {}, std::move(accion)};
        }
    };

    // How long a box taken may stay open, far above any answer's time on a
    // loaded desktop and below CTest's timeout.
    static constexpr int PlazoCaja = 60'000;

    // When a box is answered. A box answered once it is the active window
    // has been mapped and framed by the window manager, and takes real keys.
    enum class Momento { AlMostrarse, AlActivarse };

    explicit VigiaCajas(Respuesta porDefecto = Respuesta::aceptar(), QList<Respuesta> siguientes = {},
                        Momento momento = Momento::AlMostrarse)
        : m_porDefecto(std::move(porDefecto))
        , m_siguientes(std::move(siguientes))
        , m_momento(momento)
    {
        vivos().append(this);
        qApp->installEventFilter(this);
    }

    ~VigiaCajas() override
    {
        qApp->removeEventFilter(this);
        vivos().removeOne(this);
    }

    VigiaCajas(const VigiaCajas &) = delete;
    VigiaCajas &operator=(const VigiaCajas &) = delete;

    // Queues the answer for the box after those queued already.
    void siguiente(Respuesta respuesta) { m_siguientes.append(std::move(respuesta)); }

    [[nodiscard]] const QList<Caja> &cajas() const { return m_cajas; }
    // The texts of the boxes answered as unexpected.
    [[nodiscard]] const QStringList &inesperadas() const { return m_inesperadas; }
    // Answers that could not be given: no such button, an action that failed.
    [[nodiscard]] const QStringList &fallos() const { return m_fallos; }

    // What of a shown box does not fit in it: its text (cut, or beyond its
    // edges), a button by its caption, or the box's size when it is smaller
    // than its layout asks. Empty for a box drawn whole.
    [[nodiscard]] static QStringList fueraDeLaCaja(const QMessageBox *caja)
    {
        QStringList fuera;
        const auto *etiqueta = caja->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (etiqueta == nullptr || !caja->rect().contains(etiqueta->geometry())
            || etiqueta->height() < etiqueta->heightForWidth(etiqueta->width()))
            fuera << QStringLiteral("texto");
        for (const QAbstractButton *boton : caja->buttons()) {
            if (!caja->rect().contains(QRect(boton->mapTo(caja, QPoint()), boton->size())))
                fuera << boton->text();
        }
        if (caja->layout() != nullptr && caja->height() < caja->layout()->totalHeightForWidth(caja->width()))
            fuera << QStringLiteral("%1x%2").arg(caja->width()).arg(caja->height());
        return fuera;
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        switch (evento->type()) {
        case QEvent::Show:
            if (auto *caja = qobject_cast<QMessageBox *>(objeto);
                caja != nullptr && caja->isWindow() && !caja->property(Tomada).toBool() && elegido() == this)
                tomar(caja);
            break;
        case QEvent::WindowActivate:
            if (auto *caja = qobject_cast<QMessageBox *>(objeto))
                activada(caja);
            break;
        case QEvent::Expose:
            // Mapped: the window manager now takes a request to activate it.
            for (const Pendiente &p : std::as_const(m_porActivar)) {
                if (p.caja != nullptr && p.caja->windowHandle() == objeto && !p.caja->isActiveWindow())
                    p.caja->activateWindow();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    static constexpr const char *Tomada = "vigiaCajasTomada";

    struct Pendiente
    {
        QPointer<QMessageBox> caja;
        Respuesta respuesta;
    };

    static QList<VigiaCajas *> &vivos()
    {
        static QList<VigiaCajas *> lista;
        return lista;
    }

    [[nodiscard]] bool tieneRespuesta() const
    {
        return !m_siguientes.isEmpty() || m_porDefecto.tipo != Respuesta::Tipo::Dejar;
    }

    // The watcher that takes a new box: the newest with an answer for it.
    [[nodiscard]] static VigiaCajas *elegido()
    {
        const QList<VigiaCajas *> &lista = vivos();
        for (auto i = lista.crbegin(); i != lista.crend(); ++i) {
            if ((*i)->tieneRespuesta())
                return *i;
        }
        return nullptr;
    }

    void tomar(QMessageBox *caja)
    {
        caja->setProperty(Tomada, true);
        Respuesta respuesta = m_siguientes.isEmpty() ? m_porDefecto : m_siguientes.takeFirst();
        if (respuesta.tipo != Respuesta::Tipo::Dejar)
            vigilar(caja);
        if (m_momento == Momento::AlActivarse && !caja->isActiveWindow()) {
            m_porActivar.append({caja, std::move(respuesta)});
            insistir();
            return;
        }
        responderLuego(caja, std::move(respuesta));
    }

    void activada(QMessageBox *caja)
    {
        for (qsizetype i = 0; i < m_porActivar.size(); ++i) {
            if (m_porActivar[i].caja == caja) {
                responderLuego(caja, m_porActivar.takeAt(i).respuesta);
                return;
            }
        }
    }

    // The window manager may keep the focus from a box that maps right after
    // the user's last key, as a loaded desktop does; the user then clicks the
    // box first. Asked again until it is active.
    void insistir()
    {
        QTimer::singleShot(100, this, [this] {
            bool quedan = false;
            for (const Pendiente &p : std::as_const(m_porActivar)) {
                if (p.caja == nullptr || !p.caja->isVisible())
                    continue;
                quedan = true;
                if (p.caja->isActiveWindow())
                    activada(p.caja);
                else
                    p.caja->activateWindow();
                break;
            }
            if (quedan)
                insistir();
        });
    }

    // Answered from the box's own event loop, once the box is up.
    void responderLuego(QMessageBox *caja, Respuesta respuesta)
    {
        QMetaObject::invokeMethod(
            this,
            [this, caja = QPointer<QMessageBox>(caja), respuesta = std::move(respuesta)] { responder(caja, respuesta); },
            Qt::QueuedConnection);
    }

    void responder(QMessageBox *caja, const Respuesta &respuesta)
    {
        if (caja == nullptr || !caja->isVisible())
            return;
        Caja vista;
        vista.titulo = caja->windowTitle();
        vista.texto = caja->text();
        vista.icono = caja->icon();
        vista.formato = caja->textFormat();
        const QList<QAbstractButton *> botones = caja->buttons();
        for (const QAbstractButton *boton : botones)
            vista.botones << boton->text();
        vista.porDefecto = caja->defaultButton() != nullptr ? caja->defaultButton()->text() : QString();
        m_cajas << vista;

        switch (respuesta.tipo) {
        case Respuesta::Tipo::Dejar:
            break;
        case Respuesta::Tipo::Aceptar: {
            QAbstractButton *aceptar = caja->button(QMessageBox::Ok);
            if (aceptar == nullptr && !botones.isEmpty())
                aceptar = botones.front();
            if (aceptar != nullptr)
                aceptar->click();
            else
                caja->reject();
            break;
        }
        case Respuesta::Tipo::Boton:
            for (QAbstractButton *boton : botones) {
                if (boton->text() == respuesta.boton) {
                    boton->click();
                    return;
                }
            }
            fallar(vista, QStringLiteral("no button ") + respuesta.boton);
            caja->reject();
            break;
        case Respuesta::Tipo::Escape:
            QTest::keyClick(caja, Qt::Key_Escape);
            break;
        case Respuesta::Tipo::Intro:
            QTest::keyClick(caja, Qt::Key_Return);
            break;
        case Respuesta::Tipo::Inesperada:
            m_inesperadas << vista.texto;
            caja->reject();
            break;
        case Respuesta::Tipo::Accion: {
            const QPointer<QMessageBox> guardada(caja);
            if (!respuesta.accion(caja)) {
                fallar(vista, QStringLiteral("not answered"));
                // A box left open would wait for a person.
                if (guardada != nullptr && guardada->isVisible())
                    guardada->reject();
            }
            break;
        }
        }
    }

    void vigilar(QMessageBox *caja)
    {
        QTimer::singleShot(PlazoCaja, this, [this, caja = QPointer<QMessageBox>(caja)] {
            if (caja == nullptr || !caja->isVisible())
                return;
            Caja vista;
            vista.titulo = caja->windowTitle();
            vista.texto = caja->text();
            fallar(vista, QStringLiteral("still open after %1 s").arg(PlazoCaja / 1000));
            caja->reject();
        });
    }

    void fallar(const Caja &caja, const QString &que)
    {
        m_fallos << caja.titulo + u'|' + caja.texto + QStringLiteral(": ") + que;
    }

    Respuesta m_porDefecto;
    QList<Respuesta> m_siguientes;
    Momento m_momento;
    QList<Pendiente> m_porActivar;
    QList<Caja> m_cajas;
    QStringList m_inesperadas;
    QStringList m_fallos;
};

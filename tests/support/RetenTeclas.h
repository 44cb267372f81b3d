#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <memory>
#include <utility>

// Holds every key that reaches the program for a while, then hands it on to
// where it came, in the order the keys came, as Qt's bridge to the
// accessibility bus does while a screen reader looks at each key (a copy,
// posted once the reader answers; up to 100 ms, longer on a loaded machine).
// Whatever the toolkit does with a key before it reaches the program's
// windows (its shortcuts) goes ahead of the keys held. Made before the
// user's input (UsuarioX11), which then counts each key as it arrives, not
// once it is handed on.
class RetenTeclas : public QObject
{
public:
    explicit RetenTeclas(int milisegundos)
        : m_milisegundos(milisegundos)
    {
        qApp->installEventFilter(this);
    }
    ~RetenTeclas() override { qApp->removeEventFilter(this); }

    RetenTeclas(const RetenTeclas &) = delete;
    RetenTeclas &operator=(const RetenTeclas &) = delete;

    // Every key held has been handed on.
    [[nodiscard]] bool vacia() const { return m_retenidas.empty(); }
    [[nodiscard]] int retenidas() const { return m_total; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The keys handed on are posted, not spontaneous: they go through.
        if (!event->spontaneous() || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
            return false;
        const auto *k = static_cast<QKeyEvent *>(event);
        m_retenidas.push_back({watched, std::make_unique<QKeyEvent>(k->type(), k->key(), k->modifiers(),
                                                                  k->nativeScanCode(), k->nativeVirtualKey(),
                                                                  k->nativeModifiers(), k->text(),
                                                                  k->isAutoRepeat(), k->count())});
        // Presses counted as the keyboard made them: a key the X server
        // repeats (its release late on a loaded machine) is held too, but
        // not counted.
        if (!k->isAutoRepeat())
            ++m_total;
        // Timers of the same length fire in the order they were started.
        QTimer::singleShot(m_milisegundos, this, [this] {
            Retenida retenida = std::move(m_retenidas.front());
            m_retenidas.pop_front();
            if (retenida.destino != nullptr)
                QCoreApplication::postEvent(retenida.destino, retenida.tecla.release());
        });
        return true;
    }

private:
    struct Retenida
    {
        QPointer<QObject> destino;
        std::unique_ptr<QKeyEvent> tecla;
    };

    int m_milisegundos;
    int m_total = 0;
    std::deque<Retenida> m_retenidas;
};

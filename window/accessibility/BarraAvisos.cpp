#include "window/accessibility/BarraAvisos.h"

#include "window/accessibility/FabricaAccesible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QTimer>

#include <utility>

namespace {

// A reader reads a notification when it gets to the news of it, which may be
// after the next one has come: each text has a notification of its own, and
// the last few stay for a reader that is behind.
constexpr int AvisosGuardados = 8;

QAccessibleInterface *fabricaBarra(const QString &clase, QObject *objeto)
{
    auto *control = qobject_cast<QWidget *>(objeto);
    if (control == nullptr)
        return nullptr;
    if (qobject_cast<BarraAvisos *>(control) != nullptr)
        return new QAccessibleWidget(control, QAccessible::StatusBar);
    if (clase == u"QWidget" && qobject_cast<BarraAvisos *>(control->parentWidget()) != nullptr)
        return new QAccessibleWidget(control, QAccessible::Notification);
    return nullptr;
}

} // namespace

BarraAvisos::BarraAvisos(QWidget *parent)
    : QWidget(parent)
{
    instalarFabricaAccesible<&fabricaBarra>();
    hide();
    window()->installEventFilter(this);
}

void BarraAvisos::anunciar(const QString &texto)
{
    // Without a screen reader no one would hear it.
    if (!QAccessible::isActive())
        return;
    if (!window()->isActiveWindow()) {
        m_pendientes.append(texto);
        return;
    }
    mostrar(texto);
}

bool BarraAvisos::eventFilter(QObject *watched, QEvent *event)
{
    // The window tells the focus as it handles its activation: the texts
    // follow once that is done.
    if (watched == window() && event->type() == QEvent::WindowActivate && !m_pendientes.isEmpty()) {
        QTimer::singleShot(0, this, [this] {
            const QStringList textos = std::exchange(m_pendientes, {});
            for (const QString &texto : textos)
                mostrar(texto);
        });
    }
    return QWidget::eventFilter(watched, event);
}

void BarraAvisos::mostrar(const QString &texto)
{
    const QList<QWidget *> anteriores = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (qsizetype i = 0; i + AvisosGuardados <= anteriores.size(); ++i)
        delete anteriores[i];
    // The notification says its text as a label in it, as a desktop's notifications do.
    auto *aviso = new QWidget(this);
    new QLabel(texto, aviso);
    QAccessibleEvent aparece(aviso, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&aparece);
}

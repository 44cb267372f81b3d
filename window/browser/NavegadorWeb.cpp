#include "window/browser/NavegadorWeb.h"

#include "window/browser/CargadorMotor.h"
#include "platform/Exceptions.h"
#include "window/accessibility/FabricaAccesible.h"
#include "window/browser/MotorWeb.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A screen reader names a pane as the focus enters it, and passes over a
// plain widget's filler. A page that did not load is the engine's error page,
// whose texts a reader would read with the pane's name, in fragments: the
// pane then holds nothing for a reader, and its name says why.
class PanelPagina : public QAccessibleWidget
{
public:
    explicit PanelPagina(NavegadorWeb *panel)
        : QAccessibleWidget(panel, QAccessible::Pane)
    {
    }

    int childCount() const override { return sinCargar() ? 0 : QAccessibleWidget::childCount(); }
    QAccessibleInterface *child(int index) const override
    {
        return sinCargar() ? nullptr : QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return sinCargar() ? -1 : QAccessibleWidget::indexOfChild(child);
    }

private:
    bool sinCargar() const { return static_cast<const NavegadorWeb *>(widget())->sinCargar(); }
};

QAccessibleInterface *fabricaPanel(const QString &clase, QObject *objeto)
{
    if (clase == u"NavegadorWeb")
        return new PanelPagina(static_cast<NavegadorWeb *>(objeto));
    return nullptr;
}

} // namespace

NavegadorWeb::NavegadorWeb(QWidget *parent)
    : QWidget(parent)
{
    instalarFabricaAccesible<&fabricaPanel>();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

NavegadorWeb::~NavegadorWeb()
{
    if (m_carga != nullptr)
        m_carga->wait();
}

void NavegadorWeb::Navigate(const QUrl &url)
{
    if (m_vista == nullptr)
        crearVista();
    m_vista->show();
    m_direccion = url;
    if (m_nombre.isEmpty())
        m_nombre = accessibleName();
    m_sinCargar = false;
    m_motor->cargar(m_vista, url);
    // The pane is the window's tab stop, as designed. The page's own widget,
    // made after the window's, would add another at the end of the chain;
    // the pane hands it the keyboard, and a click gives it too. Workaround
    // W15 in docs/workarounds.md.
    if (QWidget *vistaPagina = pagina()) {
        vistaPagina->setFocusPolicy(Qt::ClickFocus);
        // It takes the focus before the page's document does: a reader names it as the pane.
        vistaPagina->setAccessibleName(accessibleName());
    }
    if (hasFocus())
        m_vista->setFocus(Qt::OtherFocusReason);
    emit navegacionIniciada(url);
}

// The engine's widget that shows the page and takes its keys.
QWidget *NavegadorWeb::pagina() const
{
    return m_vista != nullptr && m_vista->isVisible() ? m_vista->focusProxy() : nullptr;
}

// Reached by Tab, the pane gives the keyboard to its page: the arrow and page
// keys scroll it, and the next Tab goes on to the window's next control.
void NavegadorWeb::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    anticipar();
    if (pagina() != nullptr && !m_sinCargar)
        m_vista->setFocus(event->reason());
}

// Leaving the page, or the empty pane, Tab goes on from the pane's place in
// the window's order, not from that of the page's widget, which the engine
// made after every control.
bool NavegadorWeb::focusNextPrevChild(bool next)
{
    QWidget *control = this;
    do {
        control = next ? control->nextInFocusChain() : control->previousInFocusChain();
        if (control->window() == window() && !isAncestorOf(control) && control->focusProxy() == nullptr
            && (control->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && control->isVisibleTo(window())
            && control->isEnabled()) {
            control->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (control != this);
    return false;
}

void NavegadorWeb::calentarAlUsar(const QList<QWidget *> &alPulsar, const QList<QWidget *> &alEntrar)
{
    const auto vigilar = [this](QWidget *control, QList<QObject *> &lista) {
        lista << control;
        control->installEventFilter(this);
        // The keys and presses reach the box's editor and the list's viewport.
        for (QWidget *hijo : control->findChildren<QWidget *>()) {
            lista << hijo;
            hijo->installEventFilter(this);
        }
    };
    for (QWidget *control : alPulsar)
        vigilar(control, m_alPulsar);
    for (QWidget *control : alEntrar)
        vigilar(control, m_alEntrar);
}

// A key or a press in a control that leads to a page, or the focus entering the list or the pane.
bool NavegadorWeb::anunciaPagina(QObject *watched, const QEvent *event) const
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
        return m_alPulsar.contains(watched) || m_alEntrar.contains(watched);
    case QEvent::FocusIn:
        return m_alEntrar.contains(watched);
    default:
        return false;
    }
}

// The first sign of use starts the warm-up once the event that gave it is handled.
void NavegadorWeb::anticipar()
{
    if (!m_calentar)
        return;
    m_calentar = false;
    // The filters stay, with nothing more to tell: a child the control has
    // since deleted could not be asked to remove one.
    m_alPulsar.clear();
    m_alEntrar.clear();
    QTimer::singleShot(0, this, &NavegadorWeb::calentar);
}

void NavegadorWeb::calentar()
{
    if (motorPedido())
        return;
    // Loading the engine's libraries and its OpenGL driver is most of its
    // cost and needs no GUI: a worker does it and hands the module over.
    m_carga = QThread::create([this, gui = thread(), archivo = archivoMotor()] {
        QString error; // the first page tells it
        m_preparado = cargarMotorWeb(archivo, gui, error);
    });
    m_carga->setParent(this);
    qApp->installEventFilter(this);
    connect(m_carga, &QThread::finished, this, [this] {
        esperarCarga();
        if (m_motor != nullptr)
            siguientePaso();
        else
            qApp->removeEventFilter(this); // the first page tells why
    });
    m_carga->start(QThread::LowPriority);
}

bool NavegadorWeb::eventFilter(QObject *watched, QEvent *event)
{
    if (m_calentar && anunciaPagina(watched, event))
        anticipar();
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        m_ultimaEntrada.start();
        break;
    case QEvent::ChildAdded:
        // The engine makes the page's widget anew as pages change.
        if (watched == m_vista) {
            if (auto *hijo = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
                hijo->installEventFilter(this);
        }
        break;
    default:
        break;
    }
    if (event->type() == QEvent::KeyPress && tabuladorEnPagina(watched, static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

// The pane is one stop of the window's Tab round: Tab and Shift+Tab in the
// page leave it, instead of going through the page's links and buttons,
// which the mouse, the arrows and the page keys still reach.
bool NavegadorWeb::tabuladorEnPagina(QObject *watched, QKeyEvent *tecla)
{
    auto *control = qobject_cast<QWidget *>(watched);
    if (m_vista == nullptr || control == nullptr || !m_vista->isAncestorOf(control)
        || (tecla->key() != Qt::Key_Tab && tecla->key() != Qt::Key_Backtab)
        || (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0)
        return false;
    focusNextPrevChild(tecla->key() == Qt::Key_Tab && !tecla->modifiers().testFlag(Qt::ShiftModifier));
    return true;
}

// Ends the worker's part; a page asked for meanwhile waits for it.
void NavegadorWeb::esperarCarga()
{
    if (m_carga == nullptr)
        return;
    m_carga->wait();
    m_carga->deleteLater();
    m_carga = nullptr;
    if (m_motor == nullptr)
        m_motor = m_preparado;
}

// One step of the warm-up per event-loop turn, so the window answers between them.
void NavegadorWeb::siguientePaso()
{
    QTimer::singleShot(0, this, [this] {
        if (m_vista != nullptr) {
            qApp->removeEventFilter(this);
            return;
        }
        // The engine's start holds the GUI thread for a tenth of a second or
        // more, in one piece: it waits for a pause in the user's typing.
        constexpr qint64 pausa = 400;
        if (m_ultimaEntrada.isValid() && m_ultimaEntrada.elapsed() < pausa) {
            QTimer::singleShot(pausa - m_ultimaEntrada.elapsed(), this, &NavegadorWeb::siguientePaso);
            return;
        }
        qApp->removeEventFilter(this);
        m_motor->iniciar();
        QTimer::singleShot(0, this, [this] {
            if (m_vista != nullptr)
                return;
            crearVista();
            emit motorListo();
        });
    });
}

void NavegadorWeb::crearVista()
{
    m_vista = motor()->crearVista(this);
    m_vista->installEventFilter(this);
    for (QWidget *hijo : m_vista->findChildren<QWidget *>())
        hijo->installEventFilter(this);
    m_vista->hide();
    layout()->addWidget(m_vista);
    setEscala(m_escala);
    // Where the engine cannot tell (the system's browser control), its own
    // error page is what a reader finds.
    motor()->alTerminarCarga(m_vista, [this](bool cargada) { alTerminarCarga(cargada); });
}

// Where the engine takes a zoom (Qt WebEngine); the system's browser control
// follows the system's scale itself.
void NavegadorWeb::setEscala(qreal escala)
{
    m_escala = escala;
    if (m_vista != nullptr)
        m_motor->escalar(m_vista, escala);
}

// A page that did not load is named so, for a screen reader, which would
// otherwise read the engine's error page as the product's.
void NavegadorWeb::alTerminarCarga(bool cargada)
{
    if (m_nombre.isEmpty())
        return;
    m_sinCargar = !cargada;
    setAccessibleName(cargada ? m_nombre : m_nombre + QStringLiteral(": Página no disponible"));
    QWidget *vistaPagina = pagina();
    if (vistaPagina == nullptr)
        return;
    vistaPagina->setAccessibleName(accessibleName());
    if (m_sinCargar && isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::OtherFocusReason);
}

MotorWeb *NavegadorWeb::motor()
{
    esperarCarga();
    if (m_motor != nullptr)
        return m_motor;
    QString error;
    m_motor = cargarMotorWeb(archivoMotor(), thread(), error);
    if (m_motor == nullptr)
        throw platform::Exception(QStringLiteral("No se puede cargar el navegador: ") + error);
    return m_motor;
}

void NavegadorWeb::setMotor(const QString &carpeta, const QString &archivo)
{
    m_carpetaMotor = carpeta;
    m_archivoMotor = archivo;
}

// Only from the program's own installation, by an absolute file name: a bare
// name would make the loader search Qt's library paths as well.
QString NavegadorWeb::archivoMotor() const
{
    const QDir carpeta(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(m_carpetaMotor));
    return QDir::cleanPath(carpeta.absoluteFilePath(m_archivoMotor));
}

#include "window/EscalaVentana.h"

#include "window/browser/NavegadorWeb.h"
#include "platform/widgets/WindowFrame.h"

#include <QLabel>
#include <QPalette>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cmath>

EscalaVentana::EscalaVentana(QWidget *ventana, QSize exterior, QSize clienteMinimo)
    : QObject(ventana)
    , m_ventana(ventana)
    , m_exterior(exterior)
    , m_clienteMinimo(clienteMinimo)
    , m_estilo(ventana->styleSheet())
{
    ventana->installEventFilter(this);
    // The design's controls are the window's named children; what the
    // window adds of its own (the focus frame) follows them.
    for (QWidget *control : ventana->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!control->objectName().isEmpty() && !control->isWindow())
            m_controles.append({control, control->geometry()});
    }
    // A label whose place runs past the left edge of the field beside it
    // (the design's "Precio entre  Colaboradores" ends 10 pixels inside its
    // price field) ends where the field begins: the field is not moved, and
    // the label's text, shorter than its place, shows whole.
    for (Control &etiqueta : m_controles) {
        if (qobject_cast<const QLabel *>(etiqueta.widget.data()) == nullptr)
            continue;
        const QRect l = etiqueta.lugar;
        for (const Control &otro : std::as_const(m_controles)) {
            const QRect o = otro.lugar;
            if (otro.widget == etiqueta.widget || o.left() <= l.left() || o.top() > l.bottom() || o.bottom() < l.top())
                continue;
            if (etiqueta.tope == 0 || o.left() < etiqueta.tope)
                etiqueta.tope = o.left();
        }
        colocar(etiqueta, 1);
    }
}

qreal EscalaVentana::factorQueCabe(QSize cliente, QMargins marco, QSize area, qreal escalaSistema)
{
    if (cliente.isEmpty())
        return 1;
    const qreal ancho = qreal(area.width() - marco.left() - marco.right()) / cliente.width();
    const qreal alto = qreal(area.height() - marco.top() - marco.bottom()) / cliente.height();
    const qreal suelo = escalaSistema > 0 ? EscalaMinima / escalaSistema : 1;
    return qMin(qreal(1), qMax(qMin(ancho, alto), suelo));
}

QString EscalaVentana::estiloEscalado(const QString &estilo, qreal factor, qreal logicalDpi)
{
    static const QRegularExpression medida(QStringLiteral(R"((\d+(?:\.\d+)?)px)"));
    QString resultado;
    qsizetype desde = 0;
    for (auto coincidencias = medida.globalMatch(estilo); coincidencias.hasNext();) {
        const QRegularExpressionMatch m = coincidencias.next();
        resultado += QStringView(estilo).mid(desde, m.capturedStart() - desde);
        const qreal pixeles = m.captured(1).toDouble() * factor;
        // The declaration the size is in: from the last ';' or '{' before it.
        const qsizetype inicio =
            qMax(estilo.lastIndexOf(u';', m.capturedStart()), estilo.lastIndexOf(u'{', m.capturedStart())) + 1;
        const bool esLetra = QStringView(estilo).mid(inicio, m.capturedStart() - inicio).trimmed().startsWith(u"font");
        if (esLetra)
            resultado += QString::number(pixeles * 72 / logicalDpi, 'f', 3) + QStringLiteral("pt");
        else
            resultado += QString::number(qMax(1, qRound(pixeles))) + QStringLiteral("px");
        desde = m.capturedEnd();
    }
    resultado += QStringView(estilo).mid(desde);
    return resultado;
}

QRect EscalaVentana::escalar(const QRect &rect, qreal factor)
{
    const auto a = [factor](int v) { return int(std::lround(v * factor)); };
    return QRect(QPoint(a(rect.left()), a(rect.top())),
                 QPoint(a(rect.left() + rect.width()) - 1, a(rect.top() + rect.height()) - 1));
}

void EscalaVentana::seguirPantalla()
{
    if (!m_siguiendo) {
        m_siguiendo = true;
        connect(m_ventana->windowHandle(), &QWindow::screenChanged, this, &EscalaVentana::pedirAjuste);
    }
    ajustar();
}

// Several changes come together (a new screen, its scale, its work area):
// the window is fitted once, after them.
void EscalaVentana::pedirAjuste()
{
    if (m_ajustePedido)
        return;
    m_ajustePedido = true;
    QTimer::singleShot(0, this, &EscalaVentana::ajustar);
}

void EscalaVentana::vigilar(QScreen *pantalla)
{
    if (pantalla == m_pantalla)
        return;
    for (const QMetaObject::Connection &conexion : std::as_const(m_conexionesPantalla))
        disconnect(conexion);
    m_conexionesPantalla.clear();
    m_pantalla = pantalla;
    if (pantalla == nullptr)
        return;
    m_conexionesPantalla = {
        connect(pantalla, &QScreen::availableGeometryChanged, this, &EscalaVentana::pedirAjuste),
        connect(pantalla, &QScreen::geometryChanged, this, &EscalaVentana::pedirAjuste),
        connect(pantalla, &QScreen::logicalDotsPerInchChanged, this, &EscalaVentana::pedirAjuste),
    };
}

void EscalaVentana::ajustar()
{
    m_ajustePedido = false;
    QWindow *ventana = m_ventana->windowHandle();
    QScreen *pantalla = m_ventana->screen();
    if (ventana == nullptr || pantalla == nullptr || !m_ventana->isVisible())
        return;
    vigilar(pantalla);
    const QMargins marco = platform::outerFrameMargins(ventana);
    const QRect area = pantalla->availableGeometry();
    const qreal escalaSistema = m_ventana->devicePixelRatioF();
    // The design's client area: the design's outer size less the frame the
    // system puts round it, and never less than what holds every control.
    const QSize cliente = m_exterior.shrunkBy(marco).expandedTo(m_clienteMinimo);
    // At a scale, the work area and the frame are rounded from the screen's
    // own pixels to logical ones: a pixel less at each edge keeps the
    // rounding from taking the window past the edge of the work area.
    // (QSize() is -1 by -1, which would give the window a pixel more.)
    const QSize disponible = area.size() - (escalaSistema != 1 ? QSize(2, 2) : QSize(0, 0));
    const qreal factor = factorQueCabe(cliente, marco, disponible, escalaSistema);
    aplicar(factor);

    // A maximised or full-screen window keeps the size the system gives it.
    if (m_ventana->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    const QSize tamano = factor == 1 ? cliente
                                     : QSize(int(std::floor(cliente.width() * factor)),
                                             int(std::floor(cliente.height() * factor)));
    if (m_ventana->size() != tamano)
        m_ventana->resize(tamano);
    // Wholly inside the work area, where it fits; its top-left corner in it
    // where it does not, so the title bar can be taken to move it. The outer
    // rectangle is the system's (on Windows it has borders that the
    // toolkit's frame leaves out), and the window is moved by as much.
    const QSize exterior = tamano.grownBy(marco);
    // Where the system has the frame now: under wine at 96 DPI the toolkit
    // reckons the client a pixel lower than Windows puts it.
    const QRect ahora = platform::outerFrameGeometry(ventana);
    const QPoint antes = !ahora.isNull() && m_ventana->size() == tamano
            ? ahora.topLeft()
            : m_ventana->geometry().topLeft() - QPoint(marco.left(), marco.top());
    const QPoint lugar(qMax(area.left(), qMin(antes.x(), area.right() + 1 - exterior.width())),
                       qMax(area.top(), qMin(antes.y(), area.bottom() + 1 - exterior.height())));
    if (lugar != antes)
        m_ventana->move(m_ventana->pos() + (lugar - antes));
    // The system may place the frame again once the window manager has it
    // (under wine, a pixel above the work area, its title bar counted taller
    // than the one drawn): the next moves are checked, for a moment.
    m_areaComprobada = area;
    QTimer::singleShot(2000, this, [this] { m_areaComprobada = QRect(); });
}

// The window moved by the system just after a fit, out of the work area it
// fits: put back inside, once.
bool EscalaVentana::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ventana && event->type() == QEvent::Move && !m_areaComprobada.isNull()
        && m_ventana->windowHandle() != nullptr
        && !(m_ventana->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) {
        const QRect exterior = platform::outerFrameGeometry(m_ventana->windowHandle());
        const QRect area = m_areaComprobada;
        if (!exterior.isNull() && !area.contains(exterior) && exterior.width() <= area.width()
            && exterior.height() <= area.height()) {
            m_areaComprobada = QRect();
            const QPoint lugar(qBound(area.left(), exterior.left(), area.right() + 1 - exterior.width()),
                               qBound(area.top(), exterior.top(), area.bottom() + 1 - exterior.height()));
            m_ventana->move(m_ventana->pos() + (lugar - exterior.topLeft()));
        }
    }
    return QObject::eventFilter(watched, event);
}

void EscalaVentana::aplicar(qreal factor)
{
    if (std::abs(factor - m_factor) < 1e-4)
        return;
    m_factor = factor;
    // The style sheet's polish resets the palette of every control: those
    // the window colours through their palette get theirs back (workaround
    // W12 in docs/workarounds.md).
    QList<std::pair<QWidget *, QPalette>> paletas;
    for (QWidget *control : m_ventana->findChildren<QWidget *>()) {
        if (control->testAttribute(Qt::WA_SetPalette))
            paletas.append({control, control->palette()});
    }
    m_ventana->setStyleSheet(factor == 1 ? m_estilo : estiloEscalado(m_estilo, factor, m_ventana->logicalDpiY()));
    for (const auto &[control, paleta] : std::as_const(paletas)) {
        control->ensurePolished();
        control->setPalette(paleta);
    }
    for (const Control &control : std::as_const(m_controles))
        colocar(control, factor);
    for (NavegadorWeb *panel : m_ventana->findChildren<NavegadorWeb *>())
        panel->setEscala(factor);
}

void EscalaVentana::colocar(const Control &control, qreal factor)
{
    if (control.widget == nullptr)
        return;
    QRect lugar = escalar(control.lugar, factor);
    if (auto *etiqueta = qobject_cast<QLabel *>(control.widget.data())) {
        // A label is as wide as its caption: at a fractional size its text
        // may take a pixel more than its scaled width, and would be cut;
        // but it never reaches under the control beside it.
        if (factor != 1)
            lugar.setWidth(qMax(lugar.width(), etiqueta->sizeHint().width()));
        if (control.tope > 0) {
            lugar.setRight(qMin(lugar.right(), escalar(QRect(control.tope, 0, 1, 1), factor).left() - 1));
            ajustarLetra(etiqueta, lugar.width());
        }
    }
    control.widget->setGeometry(lugar);
}

// A caption that the scaled font draws wider than the room beside its field
// (font sizes do not scale in proportion: hinting rounds each glyph) is
// drawn a little smaller, in steps of a twentieth of a point, until it fits.
void EscalaVentana::ajustarLetra(QLabel *etiqueta, int ancho)
{
    if (!etiqueta->styleSheet().isEmpty()) {
        etiqueta->setStyleSheet(QString());
        etiqueta->ensurePolished();
    }
    const QString texto = etiqueta->text();
    QFont letra = etiqueta->font();
    const qreal puntos =
        letra.pointSizeF() > 0 ? letra.pointSizeF() : letra.pixelSize() * 72.0 / etiqueta->logicalDpiY();
    const int margenes = etiqueta->sizeHint().width() - QFontMetrics(letra).horizontalAdvance(texto);
    qreal tamano = puntos;
    while (QFontMetrics(letra).horizontalAdvance(texto) + margenes > ancho && tamano > puntos * 0.9) {
        tamano -= 0.05;
        letra.setPointSizeF(tamano);
    }
    if (tamano != puntos)
        etiqueta->setStyleSheet(QStringLiteral("font-size: %1pt;").arg(tamano, 0, 'f', 2));
}

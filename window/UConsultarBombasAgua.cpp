#include "window/UConsultarBombasAgua.h"

#include "ui_UConsultarBombasAgua.h"

#include "window/accessibility/AvisosDeFoco.h"
#include "window/accessibility/BarraAvisos.h"
#include "catalogue/BombasDeReferencia.h"
#include "catalogue/BusquedaPorClave.h"
#include "window/accessibility/CampoAccesible.h"
#include "window/CargaCatalogo.h"
#include "catalogue/CatalogoEnUso.h"
#include "platform/DecimalSeparator.h"
#include "window/EscalaVentana.h"
#include "platform/FloatText.h"
#include "window/GuardiaPulsacion.h"
#include "catalogue/MarcasCoche.h"
#include "window/accessibility/MarcoFoco.h"
#include "platform/widgets/MessageBoxes.h"
#include "order/Pedido.h"
#include "window/PreguntasPedido.h"
#include "catalogue/ReferenciaPegada.h"
#include "window/TeclasVentana.h"
#include "platform/Text.h"
#include "window/controls/ValidadorUnaLinea.h"
#include "window/accessibility/VentanaAccesible.h"
#include "platform/widgets/WindowFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace {

const QString NoSeEncuentran = QStringLiteral("No se encuentran");

const QString Todas = QStringLiteral("Todas");

// Outer size of the window, frame and title bar included, and the least
// client area that holds every control.
constexpr QSize TamanoExterior(1024, 739);
constexpr QSize ClienteMinimo(1012, 708);

constexpr QColor VerdeCajas(0x00, 0xFF, 0x00);

// Focus changes that count as leaving a box for another control. Losing the
// focus to a message box, to another program or to the box's own drop-down
// list does not.
bool esSalidaDeCaja(Qt::FocusReason razon)
{
    switch (razon) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return false;
    default:
        return true;
    }
}

// Every field the program writes shows the start of its text: a text wider
// than its field would otherwise show its end and hide its first digits.
void escribirCampo(QLineEdit *campo, const QString &texto)
{
    campo->setText(texto);
    campo->setCursorPosition(0);
}

} // namespace

TForm1::TForm1(QWidget *parent, OpcionesVentana opciones)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TForm1>())
    , m_opciones(std::move(opciones))
    , Bombas(m_opciones.contenido == &BombasIncorporadas ? CatalogoEnUso::Bombas()
                                                         : std::span<const BombaConst>(*m_opciones.contenido))
{
    // Before any control is asked what a screen reader should hear.
    CampoAccesible::instalar();
    AvisosDeFoco::instalar();
    VentanaAccesible::instalar();
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    ui->Label24->setText(m_opciones.emailPedidos);
    ui->WebBrowser1->setMotor(m_opciones.carpetaMotor, m_opciones.archivoMotor);
    ui->WebBrowser1->setCalentar(m_opciones.calentarMotor);
    // The first sign of a page to come: typing a reference or a make, the
    // list reached or a pump clicked, the page pane reached.
    ui->WebBrowser1->calentarAlUsar({ui->EReferencia, ui->EMarca, ui->ListBoxBombas}, {ui->ListBoxBombas});

    m_separador = new platform::DecimalSeparator(this, m_opciones.separadorDecimal);
    for (QComboBox *caja : {ui->EReferencia, ui->EMarca}) {
        caja->setCompleter(nullptr);
        caja->installEventFilter(this);
        colorearCaja(caja);
    }
    auto *unaLinea = new ValidadorUnaLinea(this);
    for (QLineEdit *campo : {ui->EMarca->lineEdit(), ui->ECantidad})
        campo->setValidator(unaLinea);
    // References pasted from an e-mail, one a line, are all searched.
    ui->EReferencia->lineEdit()->setValidator(new ValidadorUnaLinea(ValidadorUnaLinea::JuntarLineas, this));
    m_guardia = new GuardiaPulsacion(this);
    m_avisos = new BarraAvisos(this);
    new MarcoFoco(ui->EReferencia);
    conectar();
    prepararTeclado();
    const QString carpetaDatos = m_opciones.carpetaDiario.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
        : m_opciones.carpetaDiario;
    m_pedido = new Pedido(carpetaDatos, m_opciones.ganchoDiario, this, m_opciones.relojDiario);
    m_cargaCatalogo = new CargaCatalogo(this, ui->EMarca, carpetaDatos, [this] { catalogoCambiado(); });
    m_preguntas = new PreguntasPedido(this, m_pedido,
                                      {[this](long double valor) { return textoNumero(valor); },
                                       [this](const QString &texto) { anunciar(texto); }, [this] { FormActivate(); }});
    connect(m_pedido, &Pedido::lineaAnadida, ui->Memo1, &MemoPedido::anadirLinea);
    connect(m_pedido, &Pedido::lineaQuitada, ui->Memo1, &MemoPedido::quitarLinea);
    connect(m_pedido, &Pedido::lineasRestauradas, ui->Memo1, &MemoPedido::anadirLineas);
    connect(m_pedido, &Pedido::totalCambiado, this, &TForm1::mostrarTotal);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TForm1::anotarCopia);

    ejecutar(&TForm1::FormCreate);
}

TForm1::~TForm1()
{
    // The base class's destructor takes the focus out of the boxes, and their
    // signals would reach handlers of a window already half destroyed.
    for (QObject *control : findChildren<QObject *>())
        disconnect(control, nullptr, this, nullptr);
}

// The two boxes are green through their palette, set once. A style-sheet
// background would make the style cache a new pixmap at every repaint, and a
// long session's memory would grow without end (workaround W11 in
// docs/workarounds.md). The style sheet's polish resets the palette, so it
// runs first.
void TForm1::colorearCaja(QComboBox *caja)
{
    caja->ensurePolished();
    QPalette paleta = caja->palette();
    for (const QPalette::ColorRole rol : {QPalette::Window, QPalette::Button, QPalette::Base})
        paleta.setColor(rol, VerdeCajas);
    caja->setPalette(paleta);
}

long double TForm1::totalPedido() const
{
    return m_pedido->total();
}

QChar TForm1::separadorDecimal() const
{
    return m_separador->value();
}

void TForm1::ejecutar(void (TForm1::*handler)())
{
    const QPointer<QWidget> foco = QApplication::focusWidget();
    if (platform::RunHandler([this, handler] { (this->*handler)(); }, this))
        return;
    // The error box is the system's, not a window of the program's own: once
    // it closes, the focus goes back to the control that had it.
    activateWindow();
    if (foco != nullptr && foco->window() == this)
        foco->setFocus(Qt::ActiveWindowFocusReason);
    else
        FormActivate();
}

void TForm1::conectar()
{
    const auto alPulsar = [this](QAbstractButton *boton, void (TForm1::*handler)()) {
        connect(boton, &QAbstractButton::clicked, this, [this, handler] { ejecutar(handler); });
    };
    alPulsar(ui->Button1, &TForm1::Button1Click);
    alPulsar(ui->Button2, &TForm1::Button2Click);
    alPulsar(ui->Button3, &TForm1::Button3Click);

    const auto alCambiar = [this](QLineEdit *campo, void (TForm1::*handler)()) {
        connect(campo, &QLineEdit::textChanged, this, [this, handler] { ejecutar(handler); });
    };
    alCambiar(ui->ECoste, &TForm1::ECosteChange);
    alCambiar(ui->ECantidad, &TForm1::ECantidadChange);

    connect(ui->ListBoxBombas, &ListaBombas::pulsadaPorUsuario, this,
            [this] { ejecutar(&TForm1::ListBoxBombasClick); });
    for (CuadroCombinado *caja : {ui->EReferencia, ui->EMarca})
        connect(caja, &CuadroCombinado::focoPerdido, this, &TForm1::alSalirDeCaja);
    connect(ui->Memo1, &MemoPedido::dobleClic, this, [this] { ejecutar(&TForm1::Memo1DblClick); });
}

// Start-up and activation

void TForm1::FormCreate()
{
    move(0, 0);
    resize(TamanoExterior);
    m_escala = new EscalaVentana(this, TamanoExterior, ClienteMinimo);
    Bombas.CargarBombas();

    ui->EDolz->clear();
    ui->EKVR->clear();
    ui->EAirtex->clear();

    ui->EReferencia->clear();
    ui->EReferencia->clearEditText();
    for (int i = 1; i <= Bombas.NumRegistros(); ++i)
        ui->EReferencia->addItem(Bombas.Codigo[i]);
    ui->EReferencia->setEditText(Bombas.Codigo[1]);

    CargarMarcas();

    // Clearing the cost and the quantity computes an amount on the way;
    // the amount field is cleared after both, so it starts empty.
    for (QLineEdit *campo : {ui->EPVPDolz, ui->ECoste, ui->EPrecioIntercambio, ui->EPrecioInternet,
                             ui->ECantidad, ui->EImporte, ui->ETotalPedido})
        campo->clear();
    // The order starts empty, its total 0: the memo shows it so.
    ui->Memo1->clear();
    mostrarCatalogo();
}

// Another catalogue is in use: the codes, the lists and the prices come from
// it from now on. The pump shown is cleared, so no line is added at a price
// the new catalogue no longer has; the order keeps its lines as they are.
void TForm1::catalogoCambiado()
{
    // A test's own content stays its own.
    if (m_opciones.contenido == &BombasIncorporadas)
        Bombas.UsarContenido(CatalogoEnUso::Bombas());
    Bombas.CargarBombas();
    const QString referencia = ui->EReferencia->currentText();
    ui->EReferencia->clear();
    for (int i = 1; i <= Bombas.NumRegistros(); ++i)
        ui->EReferencia->addItem(Bombas.Codigo[i]);
    ui->EReferencia->setEditText(referencia);
    ui->ListBoxBombas->clear();
    for (QLineEdit *campo : {ui->EDolz, ui->EKVR, ui->EAirtex, ui->EPVPDolz, ui->ECoste, ui->EPrecioIntercambio,
                             ui->EPrecioInternet, ui->ECantidad, ui->EImporte})
        campo->clear();
    mostrarCatalogo();
}

// A loaded catalogue's date and supplier, where the design has room for them:
// the tooltips, and what a screen reader says of the controls on request.
// The built-in catalogue leaves the design as it is.
void TForm1::mostrarCatalogo()
{
    const QString texto = CatalogoEnUso::EsIncorporado() ? QString() : CargaCatalogo::descripcion();
    for (QWidget *control : std::initializer_list<QWidget *>{ui->ListBoxBombas, ui->WebBrowser1, ui->Label24}) {
        control->setToolTip(texto);
        control->setAccessibleDescription(texto);
    }
}

void TForm1::CargarMarcas()
{
    ui->EMarca->clear();
    ui->EMarca->clearEditText();
    ui->EMarca->addItem(Todas);
    ui->EMarca->addItems(MarcasDeLaCaja());
    ui->EMarca->setEditText(Todas);
}

// Also run when one of the window's own boxes closes: the window is active
// again and the focus goes back into the reference box. The focus reason
// keeps the box it leaves from searching again.
void TForm1::FormActivate()
{
    activateWindow();
    ui->EReferencia->setFocus(Qt::ActiveWindowFocusReason);
    // Typing replaces the text, whether the box had the focus already or not.
    // A reader reads the box with its text as it takes the focus: not again
    // as a selection.
    const AvisosDeFoco::SinTexto callar(ui->EReferencia->lineEdit());
    ui->EReferencia->lineEdit()->selectAll();
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ajustarAlMarco();
    if (!m_pedidosOfrecidos) {
        m_pedidosOfrecidos = true;
        // Asked once the window is on screen, so the question comes over it.
        QTimer::singleShot(0, this, [this] { ejecutar(&TForm1::ofrecerPedidos); });
    }
}

void TForm1::ofrecerPedidos()
{
    m_preguntas->ofrecerPedidos();
}

// The outer size includes the frame, which a window manager puts around the
// window only once it is shown: the window is fitted to its screen when its
// frame is first known, and after that only when its screen, the screen's
// scale or its work area changes, so it keeps the size the user gives it.
void TForm1::ajustarAlMarco()
{
    QWindow *ventana = windowHandle();
    if (m_ajustadaAlMarco || ventana == nullptr || !isVisible())
        return;
    if (platform::outerFrameMargins(ventana).isNull())
        return;
    m_ajustadaAlMarco = true;
    m_escala->seguirPantalla();
}

bool TForm1::event(QEvent *event)
{
    // Window managers tell the frame along with one of these.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::WindowActivate)
        ajustarAlMarco();
    if (event->type() == QEvent::WindowActivate && !m_activadaAntes) {
        // Coming back from another program restores the focus where it was.
        m_activadaAntes = true;
        const bool resultado = QWidget::event(event);
        FormActivate();
        return resultado;
    }
    return QWidget::event(event);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->ECantidad && event->type() == QEvent::KeyPress)
        return teclaDecimalDelTeclado(static_cast<QKeyEvent *>(event));
    if (watched != ui->EReferencia && watched != ui->EMarca)
        return QWidget::eventFilter(watched, event);

    if (event->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            introEnCaja(watched == ui->EReferencia ? ui->EReferencia : ui->EMarca);
            return true;
        }
        const QString texto = tecla->text();
        if (texto.size() == 1) {
            QChar caracter = texto.front();
            EReferenciaKeyPress(caracter);
            if (caracter != texto.front()) {
                QKeyEvent cambiada(tecla->type(), tecla->key(), tecla->modifiers(), QString(caracter),
                                   tecla->isAutoRepeat(), tecla->count());
                QCoreApplication::sendEvent(watched, &cambiada);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The keys a clerk works the window with, besides Tab and the mouse.
void TForm1::prepararTeclado()
{
    ui->ECantidad->installEventFilter(this);
    // Enter in the quantity adds the line and goes back to the reference for
    // the next one; a line that could not be added keeps the quantity, to be
    // corrected. A click on "Añadir al Pedido" leaves the focus where it is.
    connect(ui->ECantidad, &QLineEdit::returnPressed, this, [this] {
        const qsizetype antes = m_pedido->lineas().size();
        ui->Button3->click();
        if (m_pedido->lineas().size() > antes)
            irAReferencia();
    });

    // The design's captions stay as they are: each key is told in its
    // control's tooltip and in what a screen reader says of that control.
    // The keys are the window's own, taken in the order they were typed.
    m_teclas = new TeclasVentana(this);
    const auto tecla = [this](const QKeySequence &secuencia, QWidget *control, const QString &explicacion,
                              const std::function<void()> &accion) {
        m_teclas->anadir(secuencia, accion);
        const QString texto = explicacion.arg(secuencia.toString(QKeySequence::NativeText));
        control->setToolTip(control->toolTip().isEmpty() ? texto : control->toolTip() + u' ' + texto);
        control->setAccessibleDescription(control->toolTip());
    };
    tecla(QKeySequence(Qt::ALT | Qt::Key_C), ui->ECantidad,
          QStringLiteral("%1 trae aquí el cursor desde cualquier parte de la ventana."), [this] {
              ui->ECantidad->setFocus(Qt::ShortcutFocusReason);
              ui->ECantidad->selectAll();
          });
    tecla(QKeySequence(Qt::ALT | Qt::Key_R), ui->EReferencia,
          QStringLiteral("%1 trae aquí el cursor desde cualquier parte de la ventana, con la referencia "
                         "seleccionada para escribir la siguiente."),
          [this] { irAReferencia(); });
    tecla(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), ui->Memo1,
          QStringLiteral("Doble clic o %1: copia el pedido entero al portapapeles."),
          [this] { ejecutar(&TForm1::Memo1DblClick); });
    tecla(QKeySequence(Qt::CTRL | Qt::Key_Z), ui->Memo1,
          QStringLiteral("%1 quita la última línea del pedido, desde cualquier parte de la ventana."),
          [this] { quitarLinea(m_pedido->lineas().size() - 1); });
    // Delete is the memo's own only with the caret on a line of the order:
    // elsewhere it deletes text as always.
    const QKeySequence suprimir(Qt::Key_Delete);
    m_teclas->anadir(
        suprimir, [this] { quitarLinea(ui->Memo1->lineaDelCursor()); },
        [this] { return ui->Memo1->hasFocus() && ui->Memo1->lineaDelCursor() >= 0; });
    const QString texto = QStringLiteral("%1 quita la línea del cursor.").arg(suprimir.toString(QKeySequence::NativeText));
    ui->Memo1->setToolTip(ui->Memo1->toolTip() + u' ' + texto);
    ui->Memo1->setAccessibleDescription(ui->Memo1->toolTip());
}

// Takes an order line back, as the clerk asked: the memo and the total
// follow the order, and a screen reader hears what went and the new total.
void TForm1::quitarLinea(qsizetype indice)
{
    if (indice < 0 || indice >= m_pedido->lineas().size())
        return;
    const QString texto = m_pedido->lineas().at(indice).texto;
    m_pedido->quitar(indice);
    anunciar(QStringLiteral("Línea quitada: %1; total %2").arg(texto, ui->ETotalPedido->text()));
}

// The reference box with its text selected: the next reference typed
// replaces it. Leaving the make box this way searches, as any other way.
void TForm1::irAReferencia()
{
    ui->EReferencia->setFocus(Qt::ShortcutFocusReason);
    const AvisosDeFoco::SinTexto callar(ui->EReferencia->lineEdit());
    ui->EReferencia->lineEdit()->selectAll();
}

// Enter in the reference box searches as leaving it does, and the box keeps
// the focus with its text selected, ready for the next reference; in the make
// box it lists the make's pumps.
void TForm1::introEnCaja(CuadroCombinado *caja)
{
    if (caja == ui->EReferencia) {
        ejecutar(&TForm1::EReferenciaExit);
    } else {
        ui->Button2->click();
        irALista();
    }
    // Read once as typed; the result is told, not the selection after it.
    const AvisosDeFoco::SinTexto callar(caja->lineEdit());
    if (caja->hasFocus())
        caja->lineEdit()->selectAll();
}

// The make's pumps listed by Enter stay: the list takes the focus, its first
// pump shown, and the arrows show each one. Only this move out of the make
// box does not search the reference; a list that found none leaves the
// focus in the box, to type the make again.
void TForm1::irALista()
{
    QListWidget *lista = ui->ListBoxBombas;
    if (lista->count() == 0 || (lista->count() == 1 && lista->item(0)->text() == NoSeEncuentran)
        || !ui->EMarca->hasFocus())
        return;
    if (lista->currentRow() != 0 || ui->EKVR->text() != lista->item(0)->text()) {
        lista->setCurrentRow(0);
        ejecutar(&TForm1::ListBoxBombasClick);
    }
    m_irALista = true;
    lista->setFocus(Qt::TabFocusReason);
    m_irALista = false;
}

// The number pad's decimal key types the decimal separator in use, whatever
// the keyboard layout gives it, as spreadsheets do.
bool TForm1::teclaDecimalDelTeclado(QKeyEvent *tecla)
{
    const QString texto = tecla->text();
    const QChar separador = separadorDecimal();
    if (!tecla->modifiers().testFlag(Qt::KeypadModifier) || (texto != u"." && texto != u",")
        || texto == QString(separador))
        return false;
    QKeyEvent cambiada(tecla->type(), separador == u',' ? Qt::Key_Comma : Qt::Key_Period, tecla->modifiers(),
                       QString(separador), tecla->isAutoRepeat(), tecla->count());
    QCoreApplication::sendEvent(ui->ECantidad, &cambiada);
    return true;
}

void TForm1::alSalirDeCaja(Qt::FocusReason razon)
{
    QWidget *nuevo = QApplication::focusWidget();
    if (!esSalidaDeCaja(razon) || m_irALista || nuevo == nullptr || nuevo->window() != this)
        return;
    if (razon != Qt::MouseFocusReason) {
        m_saliendo = true;
        ejecutar(&TForm1::EReferenciaExit);
        m_saliendo = false;
        return;
    }
    // A press on an entry of the pump list still picks that entry when the
    // search told a miss: the list handles its own press once the box is
    // closed, and the focus stays where the box left it.
    const int fila = nuevo == ui->ListBoxBombas && QGuiApplication::mouseButtons() == Qt::LeftButton
            ? ui->ListBoxBombas->filaEn(QCursor::pos())
            : -1;
    // The press that moved the focus ends here if the search told a miss, or
    // if it was on "Buscar Equivalentes": that search was its click.
    const bool conCaja =
        m_guardia->durantePulsacion([this] { ejecutar(&TForm1::EReferenciaExit); }, nuevo == ui->Button1);
    if (conCaja && fila >= 0 && fila < ui->ListBoxBombas->count()) {
        ui->ListBoxBombas->setCurrentRow(fila);
        ejecutar(&TForm1::ListBoxBombasClick);
    }
}

// Pump list, browse by make and product page

void TForm1::AnadirALista(const QString &codigo)
{
    const int n = ui->ListBoxBombas->count();
    bool encontrado = false;
    for (int i = 0; i < n; ++i) {
        if (ui->ListBoxBombas->item(i)->text() == codigo)
            encontrado = true;
    }
    if (!encontrado)
        ui->ListBoxBombas->addItem(codigo);
}

void TForm1::SeleccionarEnLista()
{
    QListWidget *lista = ui->ListBoxBombas;
    const int n = lista->count();
    for (int i = 0; i < n; ++i) {
        // EKVR is read for every entry: the click behaviour changes it.
        if (lista->item(i)->text() == ui->EKVR->text()) {
            lista->setCurrentRow(i);
            ListBoxBombasClick();
        }
    }
    if (ui->EDolz->text().isEmpty() && lista->count() > 0) {
        lista->setCurrentRow(0);
        ListBoxBombasClick();
    }
    if (lista->count() == 0)
        lista->addItem(NoSeEncuentran);
}

void TForm1::ListBoxBombasClick()
{
    const QList<QListWidgetItem *> seleccion = ui->ListBoxBombas->selectedItems();
    if (seleccion.isEmpty())
        return;
    const QString codigo = seleccion.front()->text();
    ui->ECantidad->clear();
    mostrarBomba(codigo);
    mostrarVariasBombas();

    const QString recortado = platform::Trim(codigo);
    if (recortado.size() >= 4 && recortado.size() <= 6)
        ui->WebBrowser1->Navigate(paginaProducto(recortado));
}

void TForm1::Button2Click()
{
    m_bombasReferencia.clear();
    mostrarVariasBombas();
    ui->ListBoxBombas->clear();
    const QString marca = ui->EMarca->currentText();
    const QString marcaMayusculas = platform::UpperAscii(marca);
    const QStringList nombres = NombresEnCatalogo(marcaMayusculas);
    // "todas" typed comes in capitals: it lists all, as the entry does.
    const bool todas = platform::Trim(marcaMayusculas) == Todas.toUpper();
    // The pumps for which the cross-reference table holds the car maker's
    // own part number fit its cars, whatever the applications say.
    const QSet<QString> porEquivalencias = CodigosDeMarcaCoche(marca);
    for (int i = 1; i <= Bombas.NumRegistros(); ++i) {
        const QString aplicaciones = platform::UpperAscii(Bombas.Aplicaciones[i]);
        const bool nombrada = std::any_of(nombres.cbegin(), nombres.cend(), [&aplicaciones](const QString &nombre) {
            return !nombre.isEmpty() && aplicaciones.contains(nombre);
        });
        if (nombrada || todas || porEquivalencias.contains(Bombas.Codigo[i]))
            AnadirALista(Bombas.Codigo[i]);
    }
    SeleccionarEnLista();
    anunciar(avisoLista());
}

// Shows a pump's references and prices, as the search and the list do.
void TForm1::mostrarBomba(const QString &codigo)
{
    long double coste = 0, pvpDolz = 0, precioIntercambio = 0, precioInternet = 0;
    QString refDolz, refAirtex, refKVR;
    Bombas.DatosBomba(codigo, coste, pvpDolz, precioIntercambio, refDolz, refAirtex, refKVR,
                      precioInternet);
    escribirCampo(ui->EDolz, refDolz);
    escribirCampo(ui->EAirtex, refAirtex);
    escribirCampo(ui->EKVR, refKVR);
    escribirCampo(ui->ECoste, textoNumero(coste));
    escribirCampo(ui->EPrecioIntercambio, textoNumero(precioIntercambio));
    escribirCampo(ui->EPVPDolz, textoNumero(pvpDolz));
    escribirCampo(ui->EPrecioInternet, textoNumero(precioInternet));
}

QUrl TForm1::paginaProducto(const QString &codigo) const
{
    // The code is one path segment: nothing in it can change the rest of the address.
    return QUrl::fromEncoded(QUrl(m_opciones.urlBaseBombas).toEncoded() + QUrl::toPercentEncoding(codigo)
                             + ".html");
}

// Reference search

void TForm1::Button1Click()
{
    m_bombasReferencia.clear();
    mostrarVariasBombas();
    Bombas.CargarBombas();
    ui->EDolz->clear();
    ui->EAirtex->clear();
    ui->EKVR->clear();
    for (QLineEdit *precio : {ui->ECoste, ui->EPVPDolz, ui->EPrecioIntercambio, ui->EPrecioInternet})
        escribirCampo(precio, QStringLiteral("0"));
    ui->ECantidad->clear();

    const QString referencia = ui->EReferencia->currentText();
    const UBuscarBomba::BusquedaPegada pegada = UBuscarBomba::BuscarTextoPegado(referencia);
    const UBuscarBomba::Hallazgo &hallazgo = pegada.hallazgo;
    const QString &codigo = hallazgo.codigo;
    if (codigo.isEmpty() && !referencia.isEmpty()) {
        QString texto = QStringLiteral("No se encuentra la referencia ") + referencia
                        + QStringLiteral("\r\n Pruebe con otra referencia ");
        const QStringList parecidas = UBuscarBomba::ReferenciasParecidas(referencia);
        if (!parecidas.isEmpty())
            texto += QStringLiteral("\r\n¿Quizás: %1?").arg(parecidas.join(QStringLiteral(", ")));
        platform::ShowMessage(texto, this);
        FormActivate();
        return;
    }
    // Found by its search key: the box shows the reference as the catalogue
    // writes it, and so does the order line made from it.
    if (!hallazgo.referencia.isEmpty())
        ui->EReferencia->setEditText(hallazgo.referencia);
    if (!codigo.isEmpty())
        mostrarBomba(codigo);
    ListarEquivalentes();
    // A reference that stands for several pumps: the list holds them all,
    // the one shown still selected, and the line below it says so.
    m_bombasReferencia =
        codigo.isEmpty() ? QStringList() : UBuscarBomba::BombasDeReferencia(ui->EReferencia->currentText());
    if (m_bombasReferencia.size() > 1) {
        m_referenciaVarias = ui->EReferencia->currentText();
        for (const QString &otra : std::as_const(m_bombasReferencia))
            AnadirALista(otra);
    } else {
        m_bombasReferencia.clear();
    }
    if (!pegada.halladas.isEmpty())
        mostrarPartes(pegada);
    mostrarVariasBombas();
    // Leaving the box by the keyboard searches again what Enter has just
    // searched (Alt+C after Enter): a reader is not told the same twice.
    const QString aviso = avisoBusqueda();
    if (!m_saliendo || aviso != m_ultimoAviso)
        anunciar(aviso);
}

// "PA1404: 3 bombas (E104, E117, E152), se muestra E152", or nothing for a
// reference of one pump; the pump shown follows the list.
QString TForm1::avisoVariasBombas() const
{
    if (m_bombasReferencia.isEmpty())
        return {};
    return QStringLiteral("%1: %2 bombas (%3), se muestra %4")
        .arg(platform::Trim(m_referenciaVarias))
        .arg(m_bombasReferencia.size())
        .arg(m_bombasReferencia.join(QStringLiteral(", ")), ui->EKVR->text());
}

void TForm1::mostrarVariasBombas()
{
    ui->LabelVariasBombas->setText(avisoVariasBombas());
}

// Several references pasted at once: the first found is shown; where more
// were found, the list holds their pumps; the clerk is told what was found
// and what was left out, so no reference goes missing without a word.
void TForm1::mostrarPartes(const UBuscarBomba::BusquedaPegada &pegada)
{
    QStringList halladas;
    for (const UBuscarBomba::ParteHallada &parte : pegada.halladas)
        halladas.append(QStringLiteral("%1 (bomba %2)").arg(parte.hallazgo.referencia, parte.hallazgo.codigo));
    QString texto;
    if (pegada.halladas.size() == 1) {
        texto = QStringLiteral("Se ha buscado %1.").arg(halladas.front());
    } else {
        // After the first one's, which stays selected.
        for (const UBuscarBomba::ParteHallada &parte : pegada.halladas)
            AnadirALista(parte.hallazgo.codigo);
        texto = QStringLiteral("Se han encontrado %1 referencias: %2.\r\n"
                               "Se muestra la primera; la lista tiene sus bombas.")
                    .arg(pegada.halladas.size())
                    .arg(halladas.join(QStringLiteral(", ")));
    }
    if (!pegada.dejadas.isEmpty())
        texto += QStringLiteral("\r\nNo se encuentra y se ha dejado fuera: %1")
                     .arg(pegada.dejadas.join(QStringLiteral(", ")));
    platform::ShowMessage(texto, this);
    FormActivate();
}

void TForm1::ListarEquivalentes()
{
    ui->ListBoxBombas->clear();
    const QString dolz = ui->EDolz->text();
    for (int i = 1; i <= Bombas.NumRegistros(); ++i) {
        if (Bombas.RefDolz[i] == dolz)
            AnadirALista(Bombas.Codigo[i]);
    }
    SeleccionarEnLista();
}

void TForm1::EReferenciaExit()
{
    ui->Button1->click();
}

void TForm1::EReferenciaKeyPress(QChar &key)
{
    if (key >= u'a' && key <= u'z')
        key = QChar(key.unicode() - 32);
}

// Order lines and amounts

void TForm1::ECantidadChange()
{
    const long double coste = leerCampo(ui->ECoste->text());
    const long double cantidad = leerCampo(ui->ECantidad->text());
    escribirCampo(ui->EImporte, textoNumero(coste * cantidad));
}

void TForm1::ECosteChange()
{
    ECantidadChange();
}

// The order takes the line on the disk first; the memo and the total follow it.
void TForm1::Button3Click()
{
    m_pedido->anadir({ui->EReferencia->currentText(), ui->EKVR->text(), ui->ECantidad->text(),
                      ui->EImporte->text(), separadorDecimal()});
    anunciar(avisoLinea());
}

void TForm1::mostrarTotal()
{
    escribirCampo(ui->ETotalPedido, textoNumero(m_pedido->total()));
}

// The memo shows the order selected; the clipboard gets the order's own
// text, the one a copy of the whole order is checked against.
void TForm1::Memo1DblClick()
{
    {
        // A reader would read the whole order out as the selection.
        const AvisosDeFoco::SinTexto callar(ui->Memo1);
        ui->Memo1->selectAll();
    }
    const qsizetype lineas = m_pedido->lineas().size();
    if (lineas == 0) {
        anunciar(QStringLiteral("El pedido no tiene líneas"));
        return;
    }
    QGuiApplication::clipboard()->setText(m_pedido->textoParaCopiar());
    anunciar(QStringLiteral("Pedido copiado, %1").arg(PreguntasPedido::cuentaLineas(lineas)));
}

// However the order reached the clipboard (double click, Ctrl+C, the memo's
// menu), once the whole of it is there it is no longer at risk. What other
// programs copy while the window is in the background is not read: that
// would wait on them at every copy they make.
void TForm1::anotarCopia()
{
    const QClipboard *portapapeles = QGuiApplication::clipboard();
    if (!m_pedido->sinCopiar() || (!portapapeles->ownsClipboard() && QApplication::activeWindow() != this))
        return;
    m_pedido->anotarPortapapeles(portapapeles->text());
}

// Closing would lose lines not yet copied: the user is asked first, and
// going back is the default.
void TForm1::closeEvent(QCloseEvent *event)
{
    if (!m_preguntas->confirmarCierre()) {
        event->ignore();
        FormActivate();
        return;
    }
    // The order ends normally: copied whole, or given up by the user.
    m_preguntas->terminarDiario();
    QWidget::closeEvent(event);
}

QString TForm1::textoNumero(long double valor) const
{
    return platform::FloatToStr(valor, m_separador->value());
}

long double TForm1::leerCampo(const QString &texto) const
{
    return platform::ReadNumber(texto, m_separador->value());
}

// What a screen reader is told

void TForm1::anunciar(const QString &texto)
{
    m_ultimoAviso = texto;
    m_avisos->anunciar(texto);
}

// The pumps listed, as the list shows them.
QString TForm1::avisoLista() const
{
    const int n = ui->ListBoxBombas->count();
    if (n == 1 && ui->ListBoxBombas->item(0)->text() == NoSeEncuentran)
        return NoSeEncuentran;
    return n == 1 ? QStringLiteral("1 bomba en la lista") : QStringLiteral("%1 bombas en la lista").arg(n);
}

QString TForm1::avisoBusqueda() const
{
    if (ui->EKVR->text().isEmpty())
        return avisoLista();
    if (!m_bombasReferencia.isEmpty())
        return QStringLiteral("%1; %2 en la lista").arg(avisoVariasBombas()).arg(ui->ListBoxBombas->count());
    return QStringLiteral("Bomba %1, %2 en la lista").arg(ui->EKVR->text()).arg(ui->ListBoxBombas->count());
}

QString TForm1::avisoLinea() const
{
    return QStringLiteral("Línea añadida, importe %1; total del pedido %2")
        .arg(ui->EImporte->text(), ui->ETotalPedido->text());
}

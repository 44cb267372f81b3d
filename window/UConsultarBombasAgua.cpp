#include "UConsultarBombasAgua.h"

#include "ui_UConsultarBombasAgua.h"

#include "AvisosDeFoco.h"
#include "BarraAvisos.h"
#include "BusquedaPorClave.h"
#include "CampoAccesible.h"
#include "DecimalSeparator.h"
#include "EscalaVentana.h"
#include "FloatText.h"
#include "GuardiaPulsacion.h"
#include "MarcasCoche.h"
#include "MarcoFoco.h"
#include "MessageBoxes.h"
#include "Pedido.h"
#include "Text.h"
#include "ValidadorUnaLinea.h"
#include "VentanaAccesible.h"
#include "WindowFrame.h"

#include <QAction>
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
#include <QSessionManager>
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
    , Bombas(*m_opciones.contenido)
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
    for (QLineEdit *campo : {ui->EReferencia->lineEdit(), ui->EMarca->lineEdit(), ui->ECantidad})
        campo->setValidator(unaLinea);
    m_guardia = new GuardiaPulsacion(this);
    m_avisos = new BarraAvisos(this);
    new MarcoFoco(ui->EReferencia);
    conectar();
    prepararTeclado();
    m_pedido = new Pedido(m_opciones.carpetaDiario.isEmpty()
                              ? QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                              : m_opciones.carpetaDiario,
                          m_opciones.ganchoDiario, this);
    connect(m_pedido, &Pedido::diarioAnotado, this, &TForm1::avisarDiario);
    connect(m_pedido, &Pedido::lineaAnadida, ui->Memo1, &MemoPedido::anadirLinea);
    connect(m_pedido, &Pedido::totalCambiado, this, &TForm1::mostrarTotal);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TForm1::anotarCopia);
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &TForm1::alTerminarSesion, Qt::DirectConnection);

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
// long session's memory would grow without end. The style sheet's polish
// resets the palette, so it runs first.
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
    for (int i = 1; i <= NumBombas; ++i)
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
}

void TForm1::CargarMarcas()
{
    ui->EMarca->clear();
    ui->EMarca->clearEditText();
    ui->EMarca->addItem(Todas);
    ui->EMarca->addItems(MarcasCoche);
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

// New regional settings reach the top-level windows as LocaleChange when the
// application is told of them; Windows announces them its own way, which the
// separator listens for itself.
void TForm1::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LocaleChange && m_separador != nullptr)
        m_separador->reload();
    QWidget::changeEvent(event);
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
    connect(ui->ECantidad, &QLineEdit::returnPressed, ui->Button3, &QAbstractButton::click);

    // The design's captions stay as they are: each key is told in its
    // control's tooltip and in what a screen reader says of that control.
    const auto atajo = [this](const QKeySequence &tecla, QWidget *control, const QString &explicacion,
                              const std::function<void()> &accion) {
        auto *a = new QAction(this);
        a->setShortcut(tecla);
        connect(a, &QAction::triggered, this, accion);
        addAction(a);
        const QString texto = explicacion.arg(tecla.toString(QKeySequence::NativeText));
        control->setToolTip(texto);
        control->setAccessibleDescription(texto);
    };
    atajo(QKeySequence(Qt::ALT | Qt::Key_C), ui->ECantidad,
          QStringLiteral("%1 trae aquí el cursor desde cualquier parte de la ventana."), [this] {
              ui->ECantidad->setFocus(Qt::ShortcutFocusReason);
              ui->ECantidad->selectAll();
          });
    atajo(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), ui->Memo1,
          QStringLiteral("Doble clic o %1: copia el pedido entero al portapapeles."),
          [this] { ejecutar(&TForm1::Memo1DblClick); });
}

// Enter in the reference box searches as leaving it does, and the box keeps
// the focus with its text selected, ready for the next reference; in the make
// box it lists the make's pumps.
void TForm1::introEnCaja(CuadroCombinado *caja)
{
    if (caja == ui->EReferencia)
        ejecutar(&TForm1::EReferenciaExit);
    else
        ui->Button2->click();
    if (caja->hasFocus())
        caja->lineEdit()->selectAll();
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
    if (!esSalidaDeCaja(razon) || nuevo == nullptr || nuevo->window() != this)
        return;
    if (razon != Qt::MouseFocusReason) {
        ejecutar(&TForm1::EReferenciaExit);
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

    const QString recortado = platform::Trim(codigo);
    if (recortado.size() >= 4 && recortado.size() <= 6)
        ui->WebBrowser1->Navigate(paginaProducto(recortado));
}

void TForm1::Button2Click()
{
    ui->ListBoxBombas->clear();
    const QString marca = ui->EMarca->currentText();
    const QString marcaMayusculas = platform::UpperAscii(marca);
    const QStringList nombres = NombresEnCatalogo(marcaMayusculas);
    for (int i = 1; i <= NumBombas; ++i) {
        const QString aplicaciones = platform::UpperAscii(Bombas.Aplicaciones[i]);
        const bool nombrada = std::any_of(nombres.cbegin(), nombres.cend(), [&aplicaciones](const QString &nombre) {
            return !nombre.isEmpty() && aplicaciones.contains(nombre);
        });
        if (nombrada || marca == Todas)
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
    Bombas.CargarBombas();
    ui->EDolz->clear();
    ui->EAirtex->clear();
    ui->EKVR->clear();
    for (QLineEdit *precio : {ui->ECoste, ui->EPVPDolz, ui->EPrecioIntercambio, ui->EPrecioInternet})
        escribirCampo(precio, QStringLiteral("0"));
    ui->ECantidad->clear();

    const QString referencia = ui->EReferencia->currentText();
    const UBuscarBomba::Hallazgo hallazgo = UBuscarBomba::BuscarReferencia(referencia);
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
    anunciar(avisoBusqueda());
}

void TForm1::ListarEquivalentes()
{
    ui->ListBoxBombas->clear();
    const QString dolz = ui->EDolz->text();
    for (int i = 1; i <= NumBombas; ++i) {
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
    ui->Memo1->selectAll();
    if (!m_pedido->lineas().isEmpty())
        QGuiApplication::clipboard()->setText(m_pedido->textoParaCopiar());
    anunciar(QStringLiteral("Pedido copiado"));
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
    if (!confirmarCierre()) {
        event->ignore();
        FormActivate();
        return;
    }
    // The order ends normally: copied whole, or given up by the user.
    terminarDiario();
    QWidget::closeEvent(event);
}

bool TForm1::confirmarCierre()
{
    return !m_pedido->sinCopiar()
           || platform::AskToProceed(QStringLiteral("El pedido tiene líneas que no se han copiado al portapapeles.\n"
                                                    "Si cierra ahora, se perderán."),
                                     QStringLiteral("Cerrar sin copiar"), QStringLiteral("Volver al pedido"), this);
}

// The session is ending (logout, shutdown). The journal holds every line
// already; where the session manager lets the program ask, the user may
// also go back to the order and copy it.
void TForm1::alTerminarSesion(QSessionManager &gestor)
{
    if (!m_pedido->sinCopiar() || !isVisible() || !gestor.allowsInteraction())
        return;
    const bool cerrar = confirmarCierre();
    gestor.release();
    if (!cerrar) {
        gestor.cancel();
        FormActivate();
        return;
    }
    m_pedido->cerrarSinCopiar();
    close();
}

// Order journal

namespace {

// The window's title while lines are not on the disk: the design's controls
// stay as they are.
const QString SinGuardar = QStringLiteral(" (pedido sin guardar en disco)");

QString cuentaLineas(qsizetype n)
{
    return n == 1 ? QStringLiteral("1 línea") : QStringLiteral("%1 líneas").arg(n);
}

} // namespace

// A folder that cannot be written is told when it starts to fail, and the
// title says so until it works again; every new line tries again, and the
// user is told when the whole order is on the disk once more.
void TForm1::avisarDiario(bool guardado)
{
    const QString carpeta = QDir::toNativeSeparators(m_pedido->diario().carpeta());
    if (guardado) {
        if (!m_diarioSinGuardar)
            return;
        m_diarioSinGuardar = false;
        if (windowTitle().endsWith(SinGuardar))
            setWindowTitle(windowTitle().chopped(SinGuardar.size()));
        platform::ShowMessage(QStringLiteral("El pedido vuelve a guardarse en la carpeta\n%1\ncon todas sus líneas.")
                                  .arg(carpeta),
                              this);
        return;
    }
    if (m_diarioSinGuardar)
        return;
    m_diarioSinGuardar = true;
    setWindowTitle(windowTitle() + SinGuardar);
    platform::ShowMessage(QStringLiteral("No se puede guardar el pedido en la carpeta\n%1\n(%2).\n"
                                         "El pedido sigue en la ventana, pero si el programa termina "
                                         "antes de copiarlo, se perderá.")
                              .arg(carpeta, m_pedido->diario().error()),
                          this);
}

// A journal that cannot be removed keeps the order to be offered again:
// better once more than lost.
void TForm1::terminarDiario()
{
    if (m_pedido->terminar())
        return;
    platform::ShowMessage(QStringLiteral("No se puede borrar el pedido guardado en la carpeta\n%1\n(%2).\n"
                                         "Se ofrecerá otra vez la próxima vez que se abra el programa.")
                              .arg(QDir::toNativeSeparators(m_pedido->diario().carpeta()), m_pedido->diario().error()),
                          this);
}

// Orders that an earlier run left behind, ended by a crash, a kill, a power
// cut or the end of the session: one question for all of them.
void TForm1::ofrecerPedidos()
{
    const DiarioPedido::Revision revision = m_pedido->revisar();
    for (const DiarioPedido::Danado &danado : revision.danados) {
        QString texto = QStringLiteral("No se puede recuperar el pedido guardado en\n%1\nporque %2.")
                            .arg(QDir::toNativeSeparators(danado.archivo), danado.motivo);
        if (!danado.apartadoEn.isEmpty())
            texto += QStringLiteral("\nSe ha dejado aparte como\n%1").arg(QDir::toNativeSeparators(danado.apartadoEn));
        else if (!danado.sinApartar.isEmpty())
            texto += QStringLiteral("\nNo se puede dejar aparte (%1): sigue donde estaba.").arg(danado.sinApartar);
        else
            texto += QStringLiteral("\nSigue donde estaba.");
        platform::ShowMessage(texto, this);
    }
    const QList<DiarioPedido::Pendiente> &pendientes = revision.pendientes;
    if (!pendientes.isEmpty()) {
        const long double total = Pedido::totalDe(pendientes);
        qsizetype lineas = 0;
        for (const DiarioPedido::Pendiente &pendiente : pendientes)
            lineas += pendiente.lineas.size();
        const QString texto =
            pendientes.size() == 1
                ? QStringLiteral("Hay un pedido que no se terminó: %1, con un total de %2.\n"
                                 "Si empieza uno nuevo, ese pedido se guarda aparte.")
                      .arg(cuentaLineas(lineas), textoNumero(total))
                : QStringLiteral("Hay %1 pedidos sin terminar: %2 en total, con un total de %3.\n"
                                 "Si los recupera, vuelven juntos en un solo pedido, del más antiguo al más nuevo.\n"
                                 "Si empieza uno nuevo, esos pedidos se guardan aparte.")
                      .arg(pendientes.size())
                      .arg(cuentaLineas(lineas), textoNumero(total));
        // Restoring is the default and what Escape does: it loses nothing.
        if (platform::AskToProceed(texto, QStringLiteral("Empezar uno nuevo"), QStringLiteral("Recuperar el pedido"),
                                   this)) {
            if (!m_pedido->apartar(pendientes))
                platform::ShowMessage(QStringLiteral("No se puede guardar aparte el pedido sin terminar\n(%1).\n"
                                                     "Se ofrecerá otra vez la próxima vez que se abra el programa.")
                                          .arg(m_pedido->diario().error()),
                                      this);
        } else {
            m_pedido->restaurar(pendientes);
        }
    }
    if (!revision.danados.isEmpty() || !pendientes.isEmpty())
        FormActivate();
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
    return QStringLiteral("Bomba %1, %2 en la lista").arg(ui->EKVR->text()).arg(ui->ListBoxBombas->count());
}

QString TForm1::avisoLinea() const
{
    return QStringLiteral("Línea añadida, importe %1; total del pedido %2")
        .arg(ui->EImporte->text(), ui->ETotalPedido->text());
}

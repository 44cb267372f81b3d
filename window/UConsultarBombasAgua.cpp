#include "UConsultarBombasAgua.h"

#include "ui_UConsultarBombasAgua.h"

#include "DecimalSeparator.h"
#include "Exceptions.h"
#include "FloatText.h"
#include "GuardiaPulsacion.h"
#include "MessageBoxes.h"
#include "Text.h"
#include "UBuscarBomba.h"
#include "ValidadorUnaLinea.h"
#include "WindowFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWindow>

#include <cmath>

namespace {

const QString NoSeEncuentran = QStringLiteral("No se encuentran");
const QString Todas = QStringLiteral("Todas");

const QStringList Marcas = {
    QStringLiteral("Todas"), QStringLiteral("Alfa Romeo"), QStringLiteral("Audi"),
    QStringLiteral("BMW"), QStringLiteral("Chevrolet"), QStringLiteral("Chrysler"),
    QStringLiteral("Citroen"), QStringLiteral("Dacia"), QStringLiteral("Daewoo"),
    QStringLiteral("Fiat"), QStringLiteral("Ford"), QStringLiteral("Honda"),
    QStringLiteral("Hyundai"), QStringLiteral("Isuzu"), QStringLiteral("Jaguar"),
    QStringLiteral("Jeep"), QStringLiteral("Kia"), QStringLiteral("Lada"),
    QStringLiteral("Lancia"), QStringLiteral("Mercedes"), QStringLiteral("Mazda"),
    QStringLiteral("Mini"), QStringLiteral("Mitsubishi"), QStringLiteral("Nissan"),
    QStringLiteral("Opel"), QStringLiteral("Peugeot"), QStringLiteral("Porsche"),
    QStringLiteral("Renault"), QStringLiteral("Rover"), QStringLiteral("Saab"),
    QStringLiteral("Seat"), QStringLiteral("Skoda"), QStringLiteral("Smart"),
    QStringLiteral("Ssangyong"), QStringLiteral("Subaru"), QStringLiteral("Suzuki"),
    QStringLiteral("Tata"), QStringLiteral("Toyota"), QStringLiteral("Vauxhall"),
    QStringLiteral("Volkswagen"), QStringLiteral("Volvo"),
};

// Outer size of the window, frame and title bar included, and the least
// client area that holds every control.
constexpr QSize TamanoExterior(1024, 739);
constexpr QSize ClienteMinimo(1012, 708);

constexpr QColor VerdeCajas(0x00, 0xFF, 0x00);

// Focus changes that count as leaving a box for another control. Losing the
// focus to a message box, to another program or to the box's own drop-down
// list does not.
bool esSalidaDeCaja(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return false;
    default:
        return true;
    }
}

} // namespace

TForm1::TForm1(QWidget *parent, OpcionesVentana opciones)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TForm1>())
    , m_opciones(std::move(opciones))
    , Bombas(*m_opciones.contenido)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    ui->Label24->setText(m_opciones.emailPedidos);
    ui->WebBrowser1->setCarpetaMotor(m_opciones.carpetaMotor);
    ui->WebBrowser1->setCalentar(m_opciones.calentarMotor);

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
    conectar();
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

QChar TForm1::separadorDecimal() const
{
    return m_separador->value();
}

void TForm1::ejecutar(void (TForm1::*handler)())
{
    if (!platform::RunHandler([this, handler] { (this->*handler)(); }, this))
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
    TotalPedido = 0;
    ui->Memo1->clear();
}

void TForm1::CargarMarcas()
{
    ui->EMarca->clear();
    ui->EMarca->clearEditText();
    ui->EMarca->addItems(Marcas);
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
}

// The outer size includes the frame, which a window manager puts around the
// window only once it is shown: the window is sized again when its frame is
// first known, and never after, so it keeps the size the user gives it.
void TForm1::ajustarAlMarco()
{
    QWindow *ventana = windowHandle();
    if (m_ajustadaAlMarco || ventana == nullptr || !isVisible())
        return;
    const QMargins marco = platform::outerFrameMargins(ventana);
    if (marco.isNull())
        return;
    m_ajustadaAlMarco = true;
    resize(qMax(TamanoExterior.width() - marco.left() - marco.right(), ClienteMinimo.width()),
           qMax(TamanoExterior.height() - marco.top() - marco.bottom(), ClienteMinimo.height()));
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
    if (watched != ui->EReferencia && watched != ui->EMarca)
        return QWidget::eventFilter(watched, event);

    if (event->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(event);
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

void TForm1::alSalirDeCaja(Qt::FocusReason razon)
{
    QWidget *nuevo = QApplication::focusWidget();
    if (!esSalidaDeCaja(razon) || nuevo == nullptr || nuevo->window() != this)
        return;
    if (razon != Qt::MouseFocusReason) {
        ejecutar(&TForm1::EReferenciaExit);
        return;
    }
    // The press that moved the focus ends here if the search told a miss, or
    // if it was on "Buscar Equivalentes": that search was its click.
    m_guardia->durantePulsacion([this] { ejecutar(&TForm1::EReferenciaExit); }, nuevo == ui->Button1);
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
    for (int i = 1; i <= NumBombas; ++i) {
        const QString aplicaciones = platform::UpperAscii(Bombas.Aplicaciones[i]);
        if ((!marcaMayusculas.isEmpty() && aplicaciones.contains(marcaMayusculas)) || marca == Todas)
            AnadirALista(Bombas.Codigo[i]);
    }
    SeleccionarEnLista();
}

// Shows a pump's references and prices, as the search and the list do.
void TForm1::mostrarBomba(const QString &codigo)
{
    long double coste = 0, pvpDolz = 0, precioIntercambio = 0, precioInternet = 0;
    QString refDolz, refAirtex, refKVR;
    Bombas.DatosBomba(codigo, coste, pvpDolz, precioIntercambio, refDolz, refAirtex, refKVR,
                      precioInternet);
    ui->EDolz->setText(refDolz);
    ui->EAirtex->setText(refAirtex);
    ui->EKVR->setText(refKVR);
    ui->ECoste->setText(textoNumero(coste));
    ui->EPrecioIntercambio->setText(textoNumero(precioIntercambio));
    ui->EPVPDolz->setText(textoNumero(pvpDolz));
    ui->EPrecioInternet->setText(textoNumero(precioInternet));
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
        precio->setText(QStringLiteral("0"));
    ui->ECantidad->clear();

    const QString referencia = ui->EReferencia->currentText();
    const QString codigo = UBuscarBomba::BuscarCodigo(referencia);
    if (codigo.isEmpty() && !referencia.isEmpty()) {
        platform::ShowMessage(QStringLiteral("No se encuentra la referencia ") + referencia
                                  + QStringLiteral("\r\n Pruebe con otra referencia "),
                              this);
        FormActivate();
        return;
    }
    if (!codigo.isEmpty())
        mostrarBomba(codigo);
    ListarEquivalentes();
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
    ui->EImporte->setText(textoNumero(coste * cantidad));
}

void TForm1::ECosteChange()
{
    ECantidadChange();
}

void TForm1::Button3Click()
{
    const QString referencia = ui->EReferencia->currentText();
    ui->Memo1->appendPlainText((referencia.isEmpty() ? ui->EKVR->text() : referencia) + u'='
                               + ui->EKVR->text() + QStringLiteral("= ") + ui->ECantidad->text()
                               + QStringLiteral(" = ") + ui->EImporte->text());
    m_pedidoSinCopiar = true;
    const long double total = leerCampo(ui->EImporte->text()) + TotalPedido;
    if (!std::isfinite(total))
        throw platform::OverflowError(QStringLiteral("Floating point overflow"));
    TotalPedido = total;
    ui->ETotalPedido->setText(textoNumero(TotalPedido));
}

void TForm1::Memo1DblClick()
{
    ui->Memo1->selectAll();
    ui->Memo1->copy();
}

// However the order reached the clipboard (double click, Ctrl+C, the memo's
// menu), once the whole of it is there it is no longer at risk. What other
// programs copy while the window is in the background is not read: that
// would wait on them at every copy they make.
void TForm1::anotarCopia()
{
    const QClipboard *portapapeles = QGuiApplication::clipboard();
    if (!m_pedidoSinCopiar || (!portapapeles->ownsClipboard() && QApplication::activeWindow() != this))
        return;
    if (portapapeles->text() == ui->Memo1->textoPedido())
        m_pedidoSinCopiar = false;
}

// Closing would lose lines not yet copied: the user is asked first, and
// going back is the default.
void TForm1::closeEvent(QCloseEvent *event)
{
    if (m_pedidoSinCopiar
        && !platform::AskToProceed(QStringLiteral("El pedido tiene líneas que no se han copiado al portapapeles.\n"
                                                  "Si cierra ahora, se perderán."),
                                   QStringLiteral("Cerrar sin copiar"), QStringLiteral("Volver al pedido"), this)) {
        event->ignore();
        FormActivate();
        return;
    }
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

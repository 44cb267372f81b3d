#include "VentanaPrueba.h"

#include "window/EscalaVentana.h"
#include "catalogue/MarcasCoche.h"
#include "window/browser/NavegadorWeb.h"

#include <QFile>
#include <QLabel>
#include <QXmlStreamReader>

namespace {

// A control as the design file places it.
struct ControlDisenado
{
    QString clase;
    QRect lugar;
};

// The window's geometry and that of each of its controls, by name, read
// from the design file (built into the suite), so the built window is
// compared with the design itself.
struct Disenio
{
    QRect ventana;
    QMap<QString, ControlDisenado> controles;
};

QRect leerRect(QXmlStreamReader &xml)
{
    QRect r;
    while (xml.readNextStartElement()) {
        const int valor = xml.readElementText().toInt();
        if (xml.name() == u"x")
            r.moveLeft(valor);
        else if (xml.name() == u"y")
            r.moveTop(valor);
        else if (xml.name() == u"width")
            r.setWidth(valor);
        else if (xml.name() == u"height")
            r.setHeight(valor);
    }
    return r;
}

// Reads one <widget> element and those inside it; the window is depth 0.
void leerControl(QXmlStreamReader &xml, Disenio &disenio, int profundidad)
{
    const QString nombre = xml.attributes().value(QLatin1String("name")).toString();
    const QString clase = xml.attributes().value(QLatin1String("class")).toString();
    while (xml.readNextStartElement()) {
        if (xml.name() == u"widget") {
            leerControl(xml, disenio, profundidad + 1);
        } else if (xml.name() == u"property" && xml.attributes().value(QLatin1String("name")) == u"geometry") {
            xml.readNextStartElement(); // <rect>
            const QRect lugar = leerRect(xml);
            xml.skipCurrentElement();
            if (profundidad == 0)
                disenio.ventana = lugar;
            else if (profundidad == 1)
                disenio.controles.insert(nombre, {clase, lugar});
        } else {
            xml.skipCurrentElement();
        }
    }
}

const Disenio &disenio()
{
    static const Disenio leido = [] {
        Disenio d;
        QFile archivo(QStringLiteral(":/UConsultarBombasAgua.ui"));
        if (!archivo.open(QIODevice::ReadOnly))
            qFatal("the design file is not built into the suite");
        QXmlStreamReader xml(&archivo);
        while (xml.readNextStartElement()) {
            if (xml.name() == u"widget")
                leerControl(xml, d, 0);
            else if (xml.name() != u"ui")
                xml.skipCurrentElement();
        }
        if (xml.hasError() || d.controles.isEmpty())
            qFatal("the design file does not read: %s", qPrintable(xml.errorString()));
        return d;
    }();
    return leido;
}

} // namespace

// The window as it is built and as it stands once it has started.
class TestDisenio : public QObject
{
    Q_OBJECT

private slots:
    void init() { ventana = std::make_unique<VentanaPrueba>(); }
    void cleanup() { cerrarVentana(ventana); }

    void geometriaDelDisenio_data();
    void geometriaDelDisenio();
    void controles_data();
    void controles();
    void ventanaPropia();
    void cajasPintadasEnVerde_data();
    void cajasPintadasEnVerde();
    void ordenTabulacion();
    void arranque();
    void escalaQueCabe_data();
    void escalaQueCabe();
    void estiloEscalado();

private:
    std::unique_ptr<VentanaPrueba> ventana;
};

void TestDisenio::geometriaDelDisenio_data()
{
    QTest::addColumn<QString>("clase");
    QTest::addColumn<QRect>("lugar");
    for (const auto &[nombre, control] : disenio().controles.asKeyValueRange()) {
        // A label that runs past the left edge of the control beside it
        // (two do, by a few pixels) ends where that control begins.
        QRect lugar = control.lugar;
        if (control.clase == u"QLabel") {
            for (const auto &otro : disenio().controles) {
                const QRect o = otro.lugar;
                if (o.left() > lugar.left() && o.left() <= lugar.right() && o.top() <= lugar.bottom()
                    && o.bottom() >= lugar.top())
                    lugar.setRight(o.left() - 1);
            }
        }
        QTest::newRow(qPrintable(nombre)) << control.clase << lugar;
    }
}

// Every control of the design file is built in the window, of its class and in its place.
void TestDisenio::geometriaDelDisenio()
{
    QFETCH(QString, clase);
    QFETCH(QRect, lugar);
    QWidget *w = ventana->control(QTest::currentDataTag());
    QCOMPARE(w->parentWidget(), ventana->form.get());
    QCOMPARE(w->metaObject()->className(), clase);
    QCOMPARE(w->geometry(), lugar);
    if (clase != u"QLabel")
        return;
    for (const QString &otro : disenio().controles.keys()) {
        if (otro != QLatin1String(QTest::currentDataTag()))
            QVERIFY2(!ventana->control(otro.toLatin1())->geometry().intersects(w->geometry()), qPrintable(otro));
    }
}

void TestDisenio::controles_data()
{
    QTest::addColumn<QString>("clase");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("fondo"); // base colour of fields and lists, "" for the default
    QTest::addColumn<QString>("letra"); // text colour, "" for the system's window-text colour
    QTest::addColumn<int>("pixeles");
    QTest::addColumn<bool>("negrita");
    QTest::addColumn<bool>("soloLectura");

    const QString navy = QStringLiteral("#000080"), red = QStringLiteral("#ff0000"),
                  black = QStringLiteral("#000000"), lime = QStringLiteral("#00ff00"),
                  yellow = QStringLiteral("#ffff00"), white = QStringLiteral("#ffffff");
    const auto label = [](const char *name, const char *text, const QString &color, int px, bool bold = true) {
        QTest::newRow(name) << "QLabel" << QString::fromUtf8(text) << QString() << color << px << bold << false;
    };
    label("Label11", "Referencia BOMBA AGUA a buscar:", navy, 13);
    label("Label14", "Referencia KVR: ", navy, 13);
    label("Label15", "Pulsar para ver: Imagen,\nReferencias y Aplicaciones",
          QStringLiteral("#800000"), 13);
    label("Label16", "PVP Recambista", navy, 13);
    label("Label17", "Coste directo Fabrica:", navy, 13);
    label("Label19", "CANTIDAD a PEDIR", red, 17);
    label("Label20", "Importe euros", red, 17);
    label("Label21", "Copiar el PEDIDO y pegarlo en", red, 13);
    label("Label22", "el Correo electronico para", red, 13);
    label("Label23", "remitir a Trevanto, al e-mail", red, 13);
    label("Label24", EMAIL_PEDIDOS, QStringLiteral("#0000ff"), 13, false);
    label("Label25", "TOTAL PEDIDO", navy, 13);
    label("Label26", "€", navy, 13);
    label("Label27", "€", navy, 13);
    label("Label28", "Precio entre  Colaboradores", black, 13);
    label("Label29", "Precio Clientes y Talleres:", black, 13);
    label("Label30", "€", navy, 13);
    label("Label31", "€", navy, 13);
    label("Label1", "Referencia DOLZ: ", navy, 13);
    label("Label2", "Referencia AIRTEX: ", navy, 13);
    label("Label3", "Buscar Bombas por Marcas:", navy, 13);
    // Empty unless the reference searched stands for several pumps.
    label("LabelVariasBombas", "", red, 13);

    const auto row = [](const char *name, const char *cls, const char *text, const QString &base,
                        const QString &color, int px, bool bold, bool readOnly) {
        QTest::newRow(name) << cls << QString::fromUtf8(text) << base << color << px << bold << readOnly;
    };
    row("Button1", "QPushButton", "Buscar Equivalentes", {}, {}, 24, true, false);
    row("ListBoxBombas", "ListaBombas", "", QStringLiteral("#faf8e4"), {}, 11, false, false);
    row("WebBrowser1", "NavegadorWeb", "", {}, {}, 11, false, false);
    row("EKVR", "QLineEdit", "", lime, black, 13, true, true);
    row("EPVPDolz", "QLineEdit", "", QStringLiteral("#dddddd"), black, 17, true, true);
    row("ECoste", "QLineEdit", "", yellow, black, 17, true, true);
    row("ECantidad", "QLineEdit", "", white, red, 17, true, false);
    row("EImporte", "QLineEdit", "", yellow, red, 17, true, true);
    row("Button3", "QPushButton", "Añadir al Pedido", {}, {}, 17, true, false);
    row("Memo1", "MemoPedido", "", {}, {}, 11, true, true);
    row("ETotalPedido", "QLineEdit", "", yellow, {}, 17, true, true);
    row("EPrecioIntercambio", "QLineEdit", "", white, black, 13, true, true);
    row("EPrecioInternet", "QLineEdit", "", white, black, 13, true, true);
    row("EReferencia", "CuadroCombinado", BombasIncorporadas[0].codigo, lime, {}, 13, true, false);
    row("EDolz", "QLineEdit", "", lime, black, 13, true, true);
    row("EAirtex", "QLineEdit", "", lime, black, 13, true, true);
    row("EMarca", "CuadroCombinado", "Todas", lime, {}, 13, true, false);
    row("Button2", "QPushButton", "Ver Piezas esta Marca", {}, {}, 17, true, false);
}

void TestDisenio::controles()
{
    QFETCH(QString, clase);
    QFETCH(QString, texto);
    QFETCH(QString, fondo);
    QFETCH(QString, letra);
    QFETCH(int, pixeles);
    QFETCH(bool, negrita);
    QFETCH(bool, soloLectura);

    QWidget *w = ventana->control(QTest::currentDataTag());
    QCOMPARE(w->parentWidget(), ventana->form.get());
    QCOMPARE(w->metaObject()->className(), clase);
    const QRect lugar = disenio().controles.value(QString::fromLatin1(QTest::currentDataTag())).lugar;
    QCOMPARE(w->font().pixelSize(), pixeles);
    QCOMPARE(w->font().bold(), negrita);

    if (auto *l = qobject_cast<QLabel *>(w)) {
        QCOMPARE(l->text(), texto);
        QCOMPARE(l->palette().color(QPalette::WindowText).name(), letra);
        // The caption fits its place with the fonts the program uses.
        QVERIFY2(l->sizeHint().width() <= lugar.width() + 2,
                 qPrintable(QStringLiteral("caption needs %1 px").arg(l->sizeHint().width())));
        return;
    }
    if (auto *b = qobject_cast<QPushButton *>(w))
        QCOMPARE(b->text(), texto);
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        QCOMPARE(e->text(), texto);
        QCOMPARE(e->isReadOnly(), soloLectura);
    }
    if (auto *c = qobject_cast<QComboBox *>(w)) {
        QCOMPARE(c->currentText(), texto);
        QVERIFY(c->isEditable());
        QCOMPARE(c->insertPolicy(), QComboBox::NoInsert);
    }
    if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
        QVERIFY(m->isReadOnly());
        QCOMPARE(m->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(m->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(m->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(m->font().family(), QStringLiteral("Liberation Mono"));
    }
    if (!fondo.isEmpty())
        QCOMPARE(w->palette().color(QPalette::Base).name(), fondo);
    if (!letra.isEmpty())
        QCOMPARE(w->palette().color(QPalette::Text).name(), letra);
    QVERIFY(w->focusPolicy() & Qt::TabFocus);
}

void TestDisenio::ventanaPropia()
{
    TForm1 *form = ventana->form.get();
    QCOMPARE(form->objectName(), QStringLiteral("Form1"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Form1"));
    QCOMPARE(form->frameGeometry(), QRect(0, 0, 1024, 739));
    // The design's outer size is the window's.
    QCOMPARE(disenio().ventana.size(), form->frameGeometry().size());
    QVERIFY(form->width() >= 1012 && form->height() >= 708);
    QCOMPARE(form->palette().color(QPalette::Window).name(), QStringLiteral("#cde0f0"));
    QCOMPARE(form->font().pixelSize(), 11);
    const QList<QWidget *> hijos = form->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(std::count_if(hijos.begin(), hijos.end(), [](const QWidget *hijo) { return !hijo->isHidden(); }),
             disenio().controles.size());
    QCOMPARE(disenio().controles.size(), 40);
    // Besides, never shown, the status bar where a screen reader gets the window's notifications.
    QCOMPARE(hijos.size(), 41);
}

void TestDisenio::cajasPintadasEnVerde_data()
{
    QTest::addColumn<QString>("caja");
    QTest::newRow("EReferencia") << "EReferencia";
    QTest::newRow("EMarca") << "EMarca";
}

// What is painted, not only what the palette says: the style sheet of the
// window must not cover the boxes' colour, with or without the focus.
void TestDisenio::cajasPintadasEnVerde()
{
    QFETCH(QString, caja);
    QComboBox *c = ventana->control<QComboBox>(qPrintable(caja));
    for (const bool foco : {false, true}) {
        if (foco)
            c->setFocus();
        const QImage imagen = c->grab().toImage();
        const QRect edicion = c->lineEdit()->geometry();
        // Right of the text, inside the edit field; then the arrow's button.
        QCOMPARE(imagen.pixelColor(edicion.right() - 2, edicion.center().y()).name(), QStringLiteral("#00ff00"));
        const QColor flecha = imagen.pixelColor(c->width() - 4, 4);
        QVERIFY2(flecha.green() > 200 && flecha.red() < 160 && flecha.blue() < 160, qPrintable(flecha.name()));
    }
}

void TestDisenio::ordenTabulacion()
{
    const QStringList orden = {
        "Button1", "ListBoxBombas", "WebBrowser1", "EKVR", "EPVPDolz", "ECoste",
        "ECantidad", "EImporte", "Button3", "Memo1", "ETotalPedido", "EPrecioIntercambio",
        "EPrecioInternet", "EReferencia", "EDolz", "EAirtex", "EMarca", "Button2", "Button1",
    };
    ventana->control(orden.front().toLatin1())->setFocus(Qt::TabFocusReason);
    QStringList recorrido = {QApplication::focusWidget()->objectName()};
    for (int i = 1; i < orden.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        recorrido << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(recorrido, orden);
}

void TestDisenio::arranque()
{
    QStringList codigos;
    for (const BombaConst &bomba : BombasIncorporadas)
        codigos << QString::fromUtf8(bomba.codigo);
    QComboBox *referencia = ventana->referencia();
    QStringList items;
    for (int i = 0; i < referencia->count(); ++i)
        items << referencia->itemText(i);
    QCOMPARE(items, codigos);
    QCOMPARE(referencia->currentText(), codigos.front());

    const QStringList marcas = QStringList{QStringLiteral("Todas")} + MarcasDeLaCaja();
    items.clear();
    for (int i = 0; i < ventana->marca()->count(); ++i)
        items << ventana->marca()->itemText(i);
    QCOMPARE(items, marcas);
    QCOMPARE(ventana->marca()->currentText(), QStringLiteral("Todas"));

    for (const char *campo : {"EKVR", "EDolz", "EAirtex", "ECoste", "EPrecioIntercambio", "EPrecioInternet",
                              "EPVPDolz", "ECantidad", "EImporte", "ETotalPedido"})
        QVERIFY2(ventana->texto(campo).isEmpty(), campo);
    QCOMPARE(ventana->lista()->count(), 0);
    QVERIFY(ventana->memo()->toPlainText().isEmpty());
    QCOMPARE(ventana->control<NavegadorWeb>("WebBrowser1")->vista(), nullptr);
    QCOMPARE(ventana->form->totalPedido(), 0.0L);
    QCOMPARE(QApplication::focusWidget(), referencia);
}

VENTANA_TEST_MAIN(TestDisenio)
void TestDisenio::escalaQueCabe_data()
{
    QTest::addColumn<QSize>("area"); // the work area, in logical pixels
    QTest::addColumn<double>("escalaSistema");
    QTest::addColumn<double>("factor");

    // A client area of 1022 x 712 in a frame of 2 x 27: 1024 x 739 outside.
    QTest::newRow("fits at 100 %") << QSize(1280, 800) << 1.0 << 1.0;
    QTest::newRow("fits at 125 %, 1920x1050 less a panel") << QSize(1536, 840) << 1.25 << 1.0;
    QTest::newRow("one pixel short at 100 %") << QSize(1366, 738) << 1.0 << (738.0 - 27) / 712;
    QTest::newRow("short of height at 150 %") << QSize(910, 492) << 1.5 << (492.0 - 27) / 712;
    QTest::newRow("short of width at 125 %") << QSize(700, 800) << 1.25 << (700.0 - 2) / 1022;
    QTest::newRow("below the least scale at 200 %") << QSize(512, 285) << 2.0 << EscalaVentana::EscalaMinima / 2;
}

// The largest factor not above 1 at which the window fits, but never below
// the least legible scale.
void TestDisenio::escalaQueCabe()
{
    QFETCH(QSize, area);
    QFETCH(double, escalaSistema);
    QFETCH(double, factor);

    const qreal calculado = EscalaVentana::factorQueCabe(QSize(1022, 712), QMargins(1, 26, 1, 1), area, escalaSistema);
    QVERIFY2(qAbs(calculado - factor) < 1e-9, qPrintable(QString::number(calculado)));
}

// Fonts keep a fractional size; other sizes are whole pixels; names with
// figures in them are left alone.
void TestDisenio::estiloEscalado()
{
    QCOMPARE(EscalaVentana::estiloEscalado(QStringLiteral("#Label11, #E2 { font: bold 13px \"DejaVu Sans\"; }\n"
                                                          "#ListBoxBombas::item { height: 13px; }"),
                                           0.5, 96),
             QStringLiteral("#Label11, #E2 { font: bold 4.875pt \"DejaVu Sans\"; }\n"
                            "#ListBoxBombas::item { height: 7px; }"));
    QCOMPARE(EscalaVentana::escalar(QRect(8, 6, 249, 16), 0.5), QRect(4, 3, 125, 8));
}

#include "tst_disenio.moc"

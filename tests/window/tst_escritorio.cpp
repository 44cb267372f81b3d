#include "MarcoX11.h"
#include "UsuarioX11.h"
#include "VentanaPrueba.h"
#include "VigiaCajas.h"

#include "platform/FloatText.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextLayout>

// The window on a real X server with a window manager, driven by the X
// server's own mouse and keyboard input: frames, activation, focus, and mouse
// presses that open a modal box before they are released.
class TestEscritorio : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { cerrarVentana(ventana); }

    void tamanoExterior();
    void pulsacionConCaja_data();
    void pulsacionConCaja();
    void salirHaciaBuscar_data();
    void salirHaciaBuscar();
    void seleccionConRaton_data();
    void seleccionConRaton();
    void textoSeleccionadoAlEntrar_data();
    void textoSeleccionadoAlEntrar();
    void ruedaSinFoco_data();
    void ruedaSinFoco();
    void introPulsaBoton_data();
    void introPulsaBoton();
    void copiarDelMemo_data();
    void copiarDelMemo();
    void noSeEncuentranCabe();
    void programaSinLineaDeOrdenes();
    void entradaTrasCaja();
    void focoTrasError_data();
    void focoTrasError();
    void pegarConSalto_data();
    void pegarConSalto();
    void lineaNuevaSinSeleccion();
    void cajaCabe_data();
    void cajaCabe();
    void iconoDeLaVentana();

private:
    // Codes of seven characters, so showing a pump asks for no product page;
    // three pumps fit the make "Ford".
    static const ContenidoBombas &fixture();
    [[nodiscard]] static QString codigo(int registro) { return QString::fromUtf8(fixture()[registro - 1].codigo); }
    // Lists the pumps of a make and shows the first, as "Ver Piezas esta Marca" does.
    void listar(const QString &marca) const;
    [[nodiscard]] QWidget *control(const char *nombre) const { return ventana->control(nombre); }
    [[nodiscard]] QPoint centroEntrada(int fila) const;
    [[nodiscard]] static bool cabeEnEtiqueta(const QLabel *etiqueta);

    std::unique_ptr<VentanaPrueba> ventana;
    std::unique_ptr<UsuarioX11> usuario;
};

const ContenidoBombas &TestEscritorio::fixture()
{
    static const ContenidoBombas contenido = [] {
        static std::array<QByteArray, NumBombas> codigos;
        ContenidoBombas c = BombasIncorporadas;
        for (int i = 0; i < NumBombas; ++i) {
            codigos[i] = "P" + QByteArray::number(100001 + i);
            c[i].codigo = c[i].refKVR = codigos[i].constData();
            c[i].aplicaciones = i < 3 ? "Ford" : "Volvo";
        }
        return c;
    }();
    return contenido;
}

void TestEscritorio::init()
{
    usuario = std::make_unique<UsuarioX11>();
    ventana = std::make_unique<VentanaPrueba>(&fixture());
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

void TestEscritorio::listar(const QString &marca) const
{
    VentanaPrueba::pegar(ventana->referencia(), QString());
    VentanaPrueba::pegar(ventana->marca(), marca);
    qobject_cast<QPushButton *>(control("Button2"))->click();
}

QPoint TestEscritorio::centroEntrada(int fila) const
{
    QListWidget *lista = ventana->lista();
    return lista->viewport()->mapTo(lista, lista->visualItemRect(lista->item(fila)).center());
}

// The outer size, frame included, is the design's, although the window
// manager adds the frame only after the window is shown.
void TestEscritorio::tamanoExterior()
{
    TForm1 *form = ventana->form.get();
    QTRY_VERIFY(!form->windowHandle()->frameMargins().isNull());
    QTRY_COMPARE(form->frameGeometry(), QRect(0, 0, 1024, 739));
    QTRY_COMPARE(exteriorSegunX11(form->winId()), QRect(0, 0, 1024, 739));
}

void TestEscritorio::pulsacionConCaja_data()
{
    QTest::addColumn<QString>("destino");
    QTest::addColumn<QPoint>("punto"); // from the control's right edge when x < 0; (0,0): its middle
    QTest::addColumn<int>("boton");

    QTest::newRow("make box's arrow") << "EMarca" << QPoint(-8, 12) << int(Qt::LeftButton);
    QTest::newRow("right press on a pump list entry") << "ListBoxBombas" << QPoint() << int(Qt::RightButton);
    QTest::newRow("Añadir al Pedido") << "Button3" << QPoint() << int(Qt::LeftButton);
    QTest::newRow("right press on the memo") << "Memo1" << QPoint() << int(Qt::RightButton);
}

// A press whose focus change tells a miss ends there.
void TestEscritorio::pulsacionConCaja()
{
    QFETCH(QString, destino);
    QFETCH(QPoint, punto);
    QFETCH(int, boton);

    listar(QStringLiteral("Ford"));
    QCOMPARE(ventana->seleccionada(), codigo(1));
    VentanaPrueba::pegar(ventana->referencia(), QStringLiteral("XYZ"));
    ventana->referencia()->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), ventana->referencia());

    QWidget *objetivo = control(destino.toLatin1());
    if (destino == u"ListBoxBombas")
        punto = centroEntrada(2);
    else if (punto.x() < 0)
        punto = QPoint(objetivo->width() + punto.x(), punto.y());
    else
        punto = objetivo->rect().center();

    VigiaCajas cajas;
    QVERIFY(usuario->mover(objetivo, punto));
    // The box opens inside the press and is answered before the button comes up.
    QVERIFY(usuario->pulsar(Qt::MouseButton(boton)));
    QCOMPARE(cajas.cajas().size(), 1);
    QVERIFY(usuario->soltar(Qt::MouseButton(boton)));
    QTest::qWait(50);

    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(ventana->seleccionada(), codigo(1));
    ventana->verificarSinBomba();
    QVERIFY(ventana->memo()->toPlainText().isEmpty());
    QTRY_COMPARE(QApplication::activeWindow(), ventana->form.get());
    QTRY_COMPARE(QApplication::focusWidget(), ventana->referencia());

    // Leaving the box searches as always.
    QVERIFY(usuario->teclas(QStringLiteral("Tab")));
    QTRY_COMPARE(cajas.cajas().size(), 2);
}

void TestEscritorio::salirHaciaBuscar_data()
{
    QTest::addColumn<QString>("referencia");
    QTest::addColumn<int>("boton");
    QTest::addColumn<bool>("soltarFuera"); // released off the button
    QTest::addColumn<int>("cajas");
    QTest::addColumn<int>("rellenos"); // times the pump list is filled

    QTest::newRow("click, unknown") << "XYZ" << int(Qt::LeftButton) << false << 1 << 0;
    QTest::newRow("click, empty") << "" << int(Qt::LeftButton) << false << 0 << 1;
    QTest::newRow("right click, unknown") << "XYZ" << int(Qt::RightButton) << false << 1 << 0;
    QTest::newRow("right click, empty") << "" << int(Qt::RightButton) << false << 0 << 1;
    QTest::newRow("released off, unknown") << "XYZ" << int(Qt::LeftButton) << true << 1 << 0;
    QTest::newRow("released off, empty") << "" << int(Qt::LeftButton) << true << 0 << 1;
}

// Leaving the reference box for "Buscar Equivalentes" searches once, however the press ends.
void TestEscritorio::salirHaciaBuscar()
{
    QFETCH(QString, referencia);
    QFETCH(int, boton);
    QFETCH(bool, soltarFuera);
    QFETCH(int, cajas);
    QFETCH(int, rellenos);

    VentanaPrueba::pegar(ventana->referencia(), referencia);
    ventana->referencia()->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), ventana->referencia());
    QSignalSpy llenados(ventana->lista()->model(), &QAbstractItemModel::modelReset);

    VigiaCajas vistas;
    QVERIFY(usuario->mover(control("Button1")));
    QVERIFY(usuario->pulsar(Qt::MouseButton(boton)));
    if (soltarFuera)
        QVERIFY(usuario->mover(control("Label15")));
    QVERIFY(usuario->soltar(Qt::MouseButton(boton)));
    QTest::qWait(50);

    QCOMPARE(vistas.cajas().size(), cajas);
    QCOMPARE(llenados.size(), rellenos);
    ventana->verificarSinBomba();
}

void TestEscritorio::seleccionConRaton_data()
{
    QTest::addColumn<QString>("gesto");
    QTest::newRow("right click on an entry") << "right";
    QTest::newRow("pressed on an entry, released off the list") << "drag";
    QTest::newRow("click below the entries") << "below";
    QTest::newRow("Ctrl+click on the selected entry") << "ctrl";
}

// Whatever the mouse does to the list, the highlighted entry is the pump shown.
void TestEscritorio::seleccionConRaton()
{
    QFETCH(QString, gesto);

    // The list takes the focus first, from the emptied reference box.
    QListWidget *lista = ventana->lista();
    VentanaPrueba::pegar(ventana->referencia(), QString());
    lista->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), lista);
    listar(QStringLiteral("Ford"));
    QCOMPARE(ventana->seleccionada(), codigo(1));

    if (gesto == u"right") {
        QVERIFY(usuario->clic(lista, centroEntrada(1), Qt::RightButton));
    } else if (gesto == u"drag") {
        QVERIFY(usuario->mover(lista, centroEntrada(1)));
        QVERIFY(usuario->pulsar());
        QVERIFY(usuario->mover(lista, centroEntrada(2)));
        QVERIFY(usuario->mover(control("Label15")));
        QVERIFY(usuario->soltar());
    } else if (gesto == u"below") {
        QVERIFY(usuario->clic(lista, QPoint(lista->width() / 2, lista->height() - 8)));
    } else {
        QVERIFY(usuario->mover(lista, centroEntrada(0)));
        QVERIFY(usuario->bajarTecla(QStringLiteral("ctrl")));
        QVERIFY(usuario->pulsar());
        QVERIFY(usuario->soltar());
        QVERIFY(usuario->subirTecla(QStringLiteral("ctrl")));
    }
    QTest::qWait(50);

    QVERIFY(!ventana->seleccionada().isEmpty());
    QCOMPARE(ventana->texto("EKVR"), ventana->seleccionada());
}

void TestEscritorio::textoSeleccionadoAlEntrar_data()
{
    QTest::addColumn<bool>("trasCaja");
    QTest::newRow("start-up") << false;
    QTest::newRow("after the not-found box") << true;
}

// Typing into the reference box when the window has put the focus there replaces its text.
void TestEscritorio::textoSeleccionadoAlEntrar()
{
    QFETCH(bool, trasCaja);

    VigiaCajas cajas;
    if (trasCaja) {
        VentanaPrueba::pegar(ventana->referencia(), QStringLiteral("XYZ"));
        QVERIFY(usuario->teclas(QStringLiteral("Tab")));
        QTRY_COMPARE(cajas.cajas().size(), 1);
        QTRY_COMPARE(QApplication::activeWindow(), ventana->form.get());
    }
    QTRY_COMPARE(QApplication::focusWidget(), ventana->referencia());
    QVERIFY(usuario->escribir(QStringLiteral("pa92538")));
    QCOMPARE(ventana->referencia()->currentText(), QStringLiteral("PA92538"));
}

void TestEscritorio::ruedaSinFoco_data()
{
    QTest::addColumn<QString>("caja");
    QTest::addColumn<bool>("arriba");
    QTest::newRow("reference box, down") << "EReferencia" << false;
    QTest::newRow("reference box, up") << "EReferencia" << true;
    QTest::newRow("make box, down") << "EMarca" << false;
}

// The wheel over a combo box without the focus changes nothing.
void TestEscritorio::ruedaSinFoco()
{
    QFETCH(QString, caja);
    QFETCH(bool, arriba);

    // Out of the emptied reference box, then the second item, so the wheel
    // would have somewhere to go either way.
    VentanaPrueba::pegar(ventana->referencia(), QString());
    QWidget *cantidad = control("ECantidad");
    cantidad->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), cantidad);
    auto *combo = ventana->control<QComboBox>(caja.toLatin1());
    combo->setCurrentIndex(1);
    const QString antes = combo->currentText();

    VigiaCajas cajas;
    QVERIFY(usuario->mover(combo));
    QVERIFY(usuario->rueda(arriba));
    QTest::qWait(50);

    QCOMPARE(combo->currentText(), antes);
    QCOMPARE(QApplication::focusWidget(), cantidad);
    QVERIFY(cajas.cajas().isEmpty());
}

void TestEscritorio::introPulsaBoton_data()
{
    QTest::addColumn<QString>("boton");
    QTest::addColumn<QString>("tecla");
    QTest::newRow("Buscar Equivalentes, Return") << "Button1" << "Return";
    QTest::newRow("Ver Piezas esta Marca, Return") << "Button2" << "Return";
    QTest::newRow("Añadir al Pedido, Return") << "Button3" << "Return";
    QTest::newRow("Añadir al Pedido, keypad Enter") << "Button3" << "KP_Enter";
}

// Enter clicks the focused button.
void TestEscritorio::introPulsaBoton()
{
    QFETCH(QString, boton);
    QFETCH(QString, tecla);

    VentanaPrueba::pegar(ventana->referencia(), QString());
    auto *pulsado = ventana->control<QPushButton>(boton.toLatin1());
    pulsado->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), pulsado);
    QSignalSpy clics(pulsado, &QAbstractButton::clicked);

    QVERIFY(usuario->teclas(tecla));
    QCOMPARE(clics.size(), 1);
}

void TestEscritorio::copiarDelMemo_data()
{
    QTest::addColumn<QString>("forma");
    QTest::newRow("double click") << "double";
    QTest::newRow("Ctrl+C") << "ctrl+c";
    QTest::newRow("context menu") << "menu";
}

// Every way of copying the order puts lines ended by CR LF on the clipboard.
void TestEscritorio::copiarDelMemo()
{
    QFETCH(QString, forma);

    listar(QStringLiteral("Ford"));
    auto *anadir = ventana->control<QPushButton>("Button3");
    anadir->click();
    ventana->lista()->setCurrentRow(1);
    anadir->click();
    const QStringList lineas = ventana->memo()->toPlainText().split(u'\n');
    QCOMPARE(lineas.size(), 2);
    QGuiApplication::clipboard()->clear();

    QPlainTextEdit *memo = ventana->memo();
    if (forma == u"double") {
        QVERIFY(usuario->dobleClic(memo->viewport()));
    } else {
        memo->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), memo);
        memo->selectAll();
        if (forma == u"ctrl+c") {
            QVERIFY(usuario->teclas(forma));
        } else {
            QVERIFY(usuario->clic(memo->viewport(), QPoint(), Qt::RightButton));
            QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr);
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QAction *copiar = nullptr;
            for (QAction *accion : menu->actions()) {
                if (accion->objectName() == u"edit-copy")
                    copiar = accion;
            }
            QVERIFY(copiar != nullptr);
            QVERIFY(usuario->clic(menu, menu->actionGeometry(copiar).center()));
        }
    }
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    QCOMPARE(memo->toPlainText().split(u'\n'), lineas);
}

// The list's one entry for an empty filling fits, with no scroll bar under it.
void TestEscritorio::noSeEncuentranCabe()
{
    listar(QStringLiteral("BMW"));
    QListWidget *lista = ventana->lista();
    QCOMPARE(ventana->entradas(), QStringList{QStringLiteral("No se encuentran")});
    QVERIFY(!lista->horizontalScrollBar()->isVisible());
    QCOMPARE(lista->viewport()->height(), lista->height() - 2 * lista->frameWidth());
    const int necesario = lista->sizeHintForColumn(0);
    QVERIFY2(necesario <= lista->viewport()->width(),
             qPrintable(QStringLiteral("%1 px needed, %2 px shown").arg(necesario).arg(lista->viewport()->width())));
}

// The program takes no command line: the toolkit's options do nothing.
void TestEscritorio::programaSinLineaDeOrdenes()
{
    cerrarVentana(ventana);
    QProcess programa;
    programa.start(desdeLaSuite(QStringLiteral(PROGRAMA)), {QStringLiteral("-qwindowgeometry"), QStringLiteral("400x300+200+150"),
                                              QStringLiteral("-qwindowtitle"), QStringLiteral("Otra"),
                                              QStringLiteral("-reverse")});
    QVERIFY(programa.waitForStarted());
    const auto buscar = [&programa] {
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                  QStringLiteral("--pid"), QString::number(programa.processId())});
        xdotool.waitForFinished();
        return QString::fromLatin1(xdotool.readAllStandardOutput()).section(u'\n', 0, 0).toULongLong();
    };
    // xdotool walks the whole window tree and gives up on a window destroyed
    // during the walk (the test's own window, closed just before), so a search
    // can miss a window it found the time before: the first one found is kept.
    WId id = 0;
    QTRY_VERIFY_WITH_TIMEOUT(id != 0 || (id = buscar()) != 0, 20000);
    QTRY_COMPARE(exteriorSegunX11(id), QRect(0, 0, 1024, 739));
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(id), QStringLiteral("_NET_WM_NAME")});
    xprop.waitForFinished();
    QCOMPARE(QString::fromUtf8(xprop.readAllStandardOutput()).trimmed(),
             QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"Form1\""));
    programa.terminate();
    QVERIFY(programa.waitForFinished());
}

// A left press on an entry of the pump list whose focus change tells a miss
// picks that entry once the box is closed: its pump is shown, and the focus
// stays in the reference box.
void TestEscritorio::entradaTrasCaja()
{
    listar(QStringLiteral("Ford"));
    QCOMPARE(ventana->seleccionada(), codigo(1));
    VentanaPrueba::pegar(ventana->referencia(), QStringLiteral("XYZ"));
    ventana->referencia()->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), ventana->referencia());

    VigiaCajas cajas;
    for (const int fila : {2, 1}) {
        QVERIFY(usuario->mover(ventana->lista(), centroEntrada(fila)));
        QVERIFY(usuario->pulsar());
        QVERIFY(usuario->soltar());
        QTRY_COMPARE(ventana->seleccionada(), codigo(fila + 1));
        QCOMPARE(ventana->texto("EKVR"), codigo(fila + 1));
        QCOMPARE(ventana->texto("ECoste"), platform::FloatToStr(fixture()[fila].coste, u','));
        QTRY_COMPARE(QApplication::focusWidget(), ventana->referencia());
    }
    // Each press searched the reference box's text once on its way out.
    QCOMPARE(cajas.cajas().size(), 2);
    QCOMPARE(ventana->referencia()->currentText(), QStringLiteral("XYZ"));
}

void TestEscritorio::focoTrasError_data()
{
    QTest::addColumn<bool>("conTeclado");
    QTest::newRow("Añadir al Pedido clicked") << false;
    QTest::newRow("Añadir al Pedido reached with Tab, Return") << true;
}

// The error box gives the focus back to the quantity being typed, so the
// order line can pair the invalid quantity with the amount last shown.
void TestEscritorio::focoTrasError()
{
    QFETCH(bool, conTeclado);

    // Into the quantity from the emptied reference box, then a pump shown.
    VentanaPrueba::pegar(ventana->referencia(), QString());
    auto *cantidad = ventana->control<QLineEdit>("ECantidad");
    QVERIFY(usuario->clic(cantidad));
    QTRY_COMPARE(QApplication::focusWidget(), cantidad);
    listar(QStringLiteral("Ford"));
    QVERIFY(usuario->escribir(QStringLiteral("2")));
    const QString importe = ventana->texto("EImporte");
    QVERIFY(importe != u"0");
    {
        VigiaCajas cajas;
        QVERIFY(usuario->escribir(QStringLiteral("x")));
        QTRY_COMPARE(cajas.cajas().size(), 1);
    }
    QTRY_COMPARE(QApplication::activeWindow(), ventana->form.get());
    QTRY_COMPARE(QApplication::focusWidget(), cantidad);
    QCOMPARE(cantidad->text(), QStringLiteral("2x"));

    if (conTeclado) {
        QVERIFY(usuario->teclas(QStringLiteral("Tab")));
        QVERIFY(usuario->teclas(QStringLiteral("Tab")));
        QTRY_COMPARE(QApplication::focusWidget(), control("Button3"));
        QVERIFY(usuario->teclas(QStringLiteral("Return")));
    } else {
        QVERIFY(usuario->clic(control("Button3")));
    }
    QCOMPARE(ventana->memo()->toPlainText(), codigo(1) + "=" + codigo(1) + "= 2x = " + importe);
}

void TestEscritorio::pegarConSalto_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("pegado");
    QTest::addColumn<QString>("queda");

    QTest::newRow("quantity, LF") << "ECantidad" << "25" << "1\n" << "125";
    QTest::newRow("quantity, CR LF and more") << "ECantidad" << "25" << "1\r\n9" << "125";
    QTest::newRow("reference, LF") << "EReferencia" << "E117" << "E\n" << "EE117";
}

// A paste at the caret that brings a line break keeps the text around the
// caret and inserts the pasted text up to the break.
void TestEscritorio::pegarConSalto()
{
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(QString, pegado);
    QFETCH(QString, queda);

    QWidget *control = this->control(campo.toLatin1());
    auto *caja = qobject_cast<QComboBox *>(control);
    QLineEdit *edicion = caja != nullptr ? caja->lineEdit() : qobject_cast<QLineEdit *>(control);
    VentanaPrueba::pegar(ventana->referencia(), QString()); // leaving it tells no miss
    control->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), control);
    edicion->setText(texto);
    QGuiApplication::clipboard()->setText(pegado);

    VigiaCajas cajas;
    QVERIFY(usuario->teclas(QStringLiteral("Home")));
    QVERIFY(usuario->teclas(QStringLiteral("ctrl+v")));
    QTRY_COMPARE(edicion->text(), queda);
    QCOMPARE(edicion->cursorPosition(), 1); // after the pasted character
    QVERIFY(cajas.cajas().isEmpty());
}

// A line added after the order was copied is not selected: it does not look
// copied, and Ctrl+C does not take it.
void TestEscritorio::lineaNuevaSinSeleccion()
{
    listar(QStringLiteral("Ford"));
    QVERIFY(usuario->clic(control("Button3")));
    QPlainTextEdit *memo = ventana->memo();
    const QString primera = memo->toPlainText();
    QVERIFY(usuario->dobleClic(memo->viewport()));
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), primera + "\r\n");

    QVERIFY(usuario->clic(control("Button3")));
    QCOMPARE(memo->blockCount(), 2);
    QVERIFY(!memo->textCursor().selectedText().contains(memo->document()->lastBlock().text()));
    QVERIFY(usuario->teclas(QStringLiteral("Tab")));
    QTRY_COMPARE(QApplication::focusWidget(), memo);
    QVERIFY(usuario->teclas(QStringLiteral("ctrl+c")));
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), primera + "\r\n");
}

// Whether the label's text, laid out as a wrapping label lays it out, fits
// the label: no line wider than it, all lines within its height.
bool TestEscritorio::cabeEnEtiqueta(const QLabel *etiqueta)
{
    QTextLayout maqueta(etiqueta->text(), etiqueta->font());
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WordWrap);
    maqueta.setTextOption(opcion);
    const QRect area = etiqueta->contentsRect();
    qreal alto = 0;
    bool cabe = true;
    maqueta.beginLayout();
    for (QTextLine linea = maqueta.createLine(); linea.isValid(); linea = maqueta.createLine()) {
        linea.setLineWidth(area.width());
        cabe = cabe && linea.naturalTextWidth() <= area.width();
        alto += linea.height();
    }
    maqueta.endLayout();
    return cabe && alto <= area.height();
}

void TestEscritorio::cajaCabe_data()
{
    QTest::addColumn<QString>("referencia");
    QTest::newRow("short message") << "XYZ";
    QTest::newRow("pasted 5000-character reference") << QString(5000, u'A');
    QTest::newRow("long run of accented letters between words")
        << QStringLiteral("EE 117 ") + QString(3000, u'Ñ') + QStringLiteral("\u0301 W");
}

// A message box is wide enough for its title beside the frame's buttons, is
// no larger than the screen, shows its whole text wrapped, and Enter closes it.
void TestEscritorio::cajaCabe()
{
    QFETCH(QString, referencia);

    // The program's own title, longer than the test's.
    const QString nombre = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("ConsultarBombasAgua"));
    const auto restaurar = qScopeGuard([&nombre] { QCoreApplication::setApplicationName(nombre); });
    VentanaPrueba::pegar(ventana->referencia(), referencia);
    QRect marco, pantalla;
    QString texto;
    int ancho = 0, anchoTitulo = 0;
    bool etiquetaDentro = false, textoCabe = false;
    // Measured once the window manager has framed it and made it active.
    const auto medir = [&](QMessageBox *caja) {
        if (!QTest::qWaitFor([caja] { return !caja->windowHandle()->frameMargins().isNull(); }))
            return false;
        pantalla = caja->screen()->geometry();
        marco = exteriorSegunX11(caja->winId());
        auto *etiqueta = caja->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        texto = etiqueta->text();
        textoCabe = cabeEnEtiqueta(etiqueta);
        etiquetaDentro = caja->rect().contains(etiqueta->geometry());
        ancho = caja->width();
        QFont negrita = caja->font();
        negrita.setBold(true);
        anchoTitulo = QFontMetrics(negrita).horizontalAdvance(caja->windowTitle());
        return usuario->teclas(QStringLiteral("Return"));
    };
    VigiaCajas vigia(VigiaCajas::Respuesta::dejar(), {VigiaCajas::Respuesta::hacer(medir)},
                     VigiaCajas::Momento::AlActivarse);
    QVERIFY(usuario->teclas(QStringLiteral("Tab")));
    QTRY_VERIFY(!marco.isNull());
    QTRY_COMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(vigia.fallos(), QStringList());

    // No wider or taller than the screen, frame included, whatever its length.
    QVERIFY2(marco.width() <= pantalla.width() && marco.height() <= pantalla.height(),
             qPrintable(QStringLiteral("%1x%2").arg(marco.width()).arg(marco.height())));
    // The message whole: every character shown, wrapped within the box.
    QVERIFY(texto.remove(u'\u200B').contains(referencia));
    QVERIFY(etiquetaDentro);
    QVERIFY(textoCabe);
    // Openbox's title bar holds the window's icon and three buttons beside the title.
    QVERIFY2(ancho >= anchoTitulo + 100, qPrintable(QStringLiteral("%1 px for a title of %2 px").arg(ancho).arg(anchoTitulo)));
    QTRY_COMPARE(QApplication::focusWidget(), ventana->referencia());
}

// The window manager gets the program's own icon for the window.
void TestEscritorio::iconoDeLaVentana()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(ventana->form->winId()),
                                          QStringLiteral("-notype"), QStringLiteral("-f"), QStringLiteral("_NET_WM_ICON"),
                                          QStringLiteral("32c"), QStringLiteral(" = $0+\n"),
                                          QStringLiteral("_NET_WM_ICON")});
    QVERIFY(xprop.waitForFinished());
    const QStringList valores =
        QString::fromLatin1(xprop.readAllStandardOutput()).section(u'=', 1).split(u',', Qt::SkipEmptyParts);
    QVERIFY2(valores.size() > 2, "no _NET_WM_ICON");
    // The first image the window offers, against the program's icon drawn at that size.
    const int ancho = valores[0].trimmed().toInt(), alto = valores[1].trimmed().toInt();
    QVERIFY(ancho > 0 && alto > 0 && valores.size() >= 2 + ancho * alto);
    const QImage esperado = QIcon(desdeLaSuite(QStringLiteral(ICONO_PROGRAMA))).pixmap(ancho, alto).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(esperado.size(), QSize(ancho, alto));
    int parecidos = 0;
    for (int i = 0; i < ancho * alto; ++i) {
        const QRgb dado = QRgb(valores[2 + i].trimmed().toULongLong());
        const QRgb dibujo = esperado.pixel(i % ancho, i / ancho);
        const int diferencia = qAbs(qAlpha(dado) - qAlpha(dibujo)) + qAbs(qRed(dado) - qRed(dibujo))
                               + qAbs(qGreen(dado) - qGreen(dibujo)) + qAbs(qBlue(dado) - qBlue(dibujo));
        parecidos += diferencia < 40;
    }
    QVERIFY2(parecidos >= ancho * alto * 9 / 10, qPrintable(QStringLiteral("%1 of %2 pixels").arg(parecidos).arg(ancho * alto)));
}

VENTANA_TEST_MAIN(TestEscritorio)
#include "tst_escritorio.moc"

#include "VentanaPrueba.h"

#include <QAccessible>
#include <QLabel>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

// What the window tells a screen reader, in order, as the desktop's bridge
// gets it: the notices that the window lets through.
struct Aviso
{
    QAccessible::Event tipo;
    QPointer<QObject> objeto;
    int hijo;
    QString texto; // a notification's
};

QList<Aviso> &avisos()
{
    static QList<Aviso> lista;
    return lista;
}

void anotar(QAccessibleEvent *aviso)
{
    const auto *etiqueta = aviso->type() == QAccessible::ObjectShow ? aviso->object()->findChild<QLabel *>() : nullptr;
    avisos().append({aviso->type(), aviso->object(), aviso->child(), etiqueta ? etiqueta->text() : QString()});
}

// Every notice as Qt makes it, before any handler of the window sees it.
QList<Aviso> &avisosCrudos()
{
    static QList<Aviso> lista;
    return lista;
}

void anotarCrudo(QAccessibleEvent *aviso)
{
    avisosCrudos().append({aviso->type(), aviso->object(), aviso->child(), QString()});
}

// Collects Qt's own notices while it lives, in place of the window's handlers.
class AvisosDeQt
{
public:
    AvisosDeQt()
        : m_anterior(QAccessible::installUpdateHandler(&anotarCrudo))
    {
        avisosCrudos().clear();
    }
    ~AvisosDeQt() { QAccessible::installUpdateHandler(m_anterior); }
    AvisosDeQt(const AvisosDeQt &) = delete;
    AvisosDeQt &operator=(const AvisosDeQt &) = delete;

    // The focus notices of an object, by the entry they name (-1: the object itself).
    [[nodiscard]] static QList<int> focos(const QObject *objeto)
    {
        QList<int> hijos;
        for (const Aviso &aviso : std::as_const(avisosCrudos())) {
            if (aviso.tipo == QAccessible::Focus && aviso.objeto == objeto)
                hijos << aviso.hijo;
        }
        return hijos;
    }

private:
    QAccessible::UpdateHandler m_anterior;
};

QStringList notificaciones(qsizetype desde)
{
    QStringList textos;
    for (const Aviso &aviso : avisos().mid(desde)) {
        if (aviso.tipo == QAccessible::ObjectShow && !aviso.texto.isEmpty())
            textos << aviso.texto;
    }
    return textos;
}

} // namespace

// What a screen reader says for each control the user can reach: the caption
// of the label beside it, and for a button its own caption; and what it is
// told as the focus moves and actions end.
class TestAccesibilidad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Installed before the window's own handler, which passes on what it lets through.
        QAccessible::installUpdateHandler(&anotar);
        // As when a screen reader runs: the window's notices are made at all.
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
        // Qt's own interface for an edit field, asked for before the window
        // installs its own; it stays with the field.
        campoDeQt.setText(QStringLiteral("E104 agua"));
        textoDeQt = QAccessible::queryAccessibleInterface(&campoDeQt)->textInterface();
        ventana = std::make_unique<VentanaPrueba>();
    }
    void cleanupTestCase() { cerrarVentana(ventana); }

    void nombres_data();
    void nombres();
    void textoPorPosiciones_data();
    void textoPorPosiciones();
    void ventanaConTitulo();
    void focoAntesQueTextos();
    void avisosDeAcciones_data();
    void avisosDeAcciones();
    void entradaDeLaLista();

    // What the window works around in Qt (the register in
    // docs/workarounds.md): each check fails the day Qt no longer needs it.
    void qtVentanaSinTitulo();
    void qtCampoSinAtributos();
    void qtListaSinFocoAvisaFoco();
    void qtListaConFocoSinEntrada();

private:
    std::unique_ptr<VentanaPrueba> ventana;
    QLineEdit campoDeQt;
    QAccessibleTextInterface *textoDeQt = nullptr;
};

void TestAccesibilidad::nombres_data()
{
    QTest::addColumn<QString>("nombre");

    const auto row = [](const char *control, const char *nombre) {
        QTest::newRow(control) << QString::fromUtf8(nombre);
    };
    row("EReferencia", "Referencia BOMBA AGUA a buscar:");
    row("EMarca", "Buscar Bombas por Marcas:");
    row("EKVR", "Referencia KVR: ");
    row("EDolz", "Referencia DOLZ: ");
    row("EAirtex", "Referencia AIRTEX: ");
    row("ECoste", "Coste directo Fabrica:");
    row("EPrecioIntercambio", "Precio entre  Colaboradores");
    row("EPrecioInternet", "Precio Clientes y Talleres:");
    row("EPVPDolz", "PVP Recambista");
    row("ECantidad", "CANTIDAD a PEDIR");
    row("EImporte", "Importe euros");
    row("ETotalPedido", "TOTAL PEDIDO");
    row("ListBoxBombas", "Pulsar para ver: Imagen, Referencias y Aplicaciones");
    row("Memo1", "Pedido");
    row("Button1", "Buscar Equivalentes");
    row("Button2", "Ver Piezas esta Marca");
    row("Button3", "Añadir al Pedido");
}

void TestAccesibilidad::nombres()
{
    QFETCH(QString, nombre);

    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(ventana->control(QTest::currentDataTag()));
    QVERIFY(iface != nullptr);
    // A reader announces a control by the label that labels it, if any. On
    // Linux, Qt names a combo box by its text and gives its caption only that way.
    const auto etiquetas = iface->relations(QAccessible::Label);
    if (iface->role() == QAccessible::ComboBox) {
        QCOMPARE(etiquetas.size(), 1);
        QCOMPARE(etiquetas.front().first->text(QAccessible::Name), nombre);
        return;
    }
    QCOMPARE(iface->text(QAccessible::Name), nombre);
    for (const auto &[etiqueta, relacion] : etiquetas)
        QCOMPARE(etiqueta->text(QAccessible::Name), nombre);
}

void TestAccesibilidad::textoPorPosiciones_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("limite");
    QTest::addColumn<QStringList>("piezas"); // what a reader gets, in order, covering the text

    const int palabra = QAccessible::WordBoundary;
    QTest::newRow("code, words") << "E104" << palabra << QStringList{"E104"};
    QTest::newRow("figure with comma, words") << "168262,35" << palabra << QStringList{"168262,35"};
    QTest::newRow("figure with point, words") << "12.28" << palabra << QStringList{"12.28"};
    QTest::newRow("reference with hyphen, words") << "D415-1" << palabra << QStringList{"D415", "-", "1"};
    QTest::newRow("makes, words") << "Audi,  Seat" << palabra << QStringList{"Audi", ",", "  ", "Seat"};
    QTest::newRow("empty, words") << "" << palabra << QStringList{};
    QTest::newRow("code, characters") << "E104" << int(QAccessible::CharBoundary) << QStringList{"E", "1", "0", "4"};
    QTest::newRow("two sentences") << "No se encuentra. Pruebe otra" << int(QAccessible::SentenceBoundary)
                                   << QStringList{"No se encuentra. ", "Pruebe otra"};
    QTest::newRow("line") << "A954 2555" << int(QAccessible::LineBoundary) << QStringList{"A954 2555"};
}

// Every offset of a field, its end included, answers at once with the piece
// it lies in and the pieces beside it; at the end, the last word that the
// caret has passed. One attribute run covers the whole text.
void TestAccesibilidad::textoPorPosiciones()
{
    QFETCH(QString, texto);
    QFETCH(int, limite);
    QFETCH(QStringList, piezas);

    auto *campo = ventana->control<QLineEdit>("EKVR");
    campo->setText(texto);
    QAccessibleTextInterface *lectura = QAccessible::queryAccessibleInterface(campo)->textInterface();
    QVERIFY(lectura != nullptr);
    QCOMPARE(piezas.join(QString()), texto);
    QList<int> inicios;
    for (int i = 0, inicio = 0; i < piezas.size(); inicio += int(piezas[i].size()), ++i)
        inicios << inicio;

    const auto tipo = QAccessible::TextBoundaryType(limite);
    const auto comparar = [&](const QString &dado, int inicio, int fin, int pieza, const char *que, int posicion) {
        const QByteArray donde = QByteArray(que) + " at " + QByteArray::number(posicion);
        if (pieza < 0 || pieza >= piezas.size()) {
            QVERIFY2(dado.isEmpty() && inicio == fin, donde.constData());
            return;
        }
        QVERIFY2(dado == piezas[pieza], qPrintable(donde + ": " + dado));
        QVERIFY2(inicio == inicios[pieza] && fin == inicios[pieza] + piezas[pieza].size(), donde.constData());
    };
    for (int posicion = 0; posicion <= texto.size(); ++posicion) {
        int pieza = int(piezas.size());
        for (int i = 0; i < piezas.size(); ++i) {
            if (posicion >= inicios[i] && posicion < inicios[i] + piezas[i].size())
                pieza = i;
        }
        if (posicion == texto.size() && tipo != QAccessible::CharBoundary && !piezas.isEmpty())
            pieza = int(piezas.size()) - 1;
        int inicio = 0, fin = 0;
        QString dado = lectura->textAtOffset(posicion, tipo, &inicio, &fin);
        comparar(dado, inicio, fin, pieza, "at", posicion);
        dado = lectura->textBeforeOffset(posicion, tipo, &inicio, &fin);
        comparar(dado, inicio, fin, pieza - 1, "before", posicion);
        dado = lectura->textAfterOffset(posicion, tipo, &inicio, &fin);
        comparar(dado, inicio, fin, pieza + 1, "after", posicion);
        lectura->attributes(posicion, &inicio, &fin);
        QCOMPARE(std::pair(inicio, fin), std::pair(0, int(texto.size())));
    }
}

// A reader's "read title" reads the frame that holds the focus.
void TestAccesibilidad::ventanaConTitulo()
{
    QAccessibleInterface *marco = QAccessible::queryAccessibleInterface(ventana->form.get());
    QCOMPARE(marco->role(), QAccessible::Window);
    QCOMPARE(marco->text(QAccessible::Name), QStringLiteral("Form1"));
}

// Leaving the reference box searches and writes the fields before the focus
// change is told: the reader hears of the field that takes the focus first,
// and of no field's text before that.
void TestAccesibilidad::focoAntesQueTextos()
{
    VentanaPrueba propia;
    QTest::keyClicks(propia.referencia(), QStringLiteral("e104"));
    const qsizetype desde = avisos().size();
    QTest::keyClick(propia.referencia(), Qt::Key_Tab);
    QCOMPARE(propia.texto("EDolz"), QStringLiteral("A954"));

    const QList<Aviso> dichos = avisos().mid(desde);
    const auto foco = std::find_if(dichos.begin(), dichos.end(),
                                   [](const Aviso &aviso) { return aviso.tipo == QAccessible::Focus; });
    QVERIFY(foco != dichos.end());
    QCOMPARE(foco->objeto.data(), propia.control("EDolz"));
    for (auto aviso = dichos.begin(); aviso != foco; ++aviso) {
        QVERIFY2(aviso->tipo < QAccessible::TextSelectionChanged || aviso->tipo > QAccessible::TextCaretMoved,
                 qPrintable(QStringLiteral("notice %1 of %2 before the focus")
                                .arg(aviso->tipo, 0, 16)
                                .arg(aviso->objeto ? aviso->objeto->objectName() : QString())));
    }
    QCOMPARE(notificaciones(desde), QStringList{QStringLiteral("Bomba E104, 1 en la lista")});

    // Once the focus is told, what the user types is told as it comes.
    QWidget *cantidad = propia.control("ECantidad");
    cantidad->setFocus(Qt::TabFocusReason);
    const qsizetype tecleado = avisos().size();
    QTest::keyClicks(cantidad, QStringLiteral("3"));
    QVERIFY(std::any_of(avisos().begin() + tecleado, avisos().end(), [cantidad](const Aviso &aviso) {
        return aviso.objeto == cantidad
               && (aviso.tipo == QAccessible::TextInserted || aviso.tipo == QAccessible::TextUpdated);
    }));
}

void TestAccesibilidad::avisosDeAcciones_data()
{
    QTest::addColumn<QString>("referencia");
    QTest::addColumn<QString>("marca");
    QTest::addColumn<QString>("cantidad"); // searched first, then typed
    QTest::addColumn<QString>("accion");
    QTest::addColumn<QStringList>("dichos");

    QTest::newRow("search found") << "E104" << "" << "" << "Button1"
                                  << QStringList{"Bomba E104, 1 en la lista"};
    QTest::newRow("search, several pumps") << "PA1404" << "" << "" << "Button1"
                                         << QStringList{"PA1404: 3 bombas (E104, E117, E152), se muestra E152; "
                                                        "3 en la lista"};
    QTest::newRow("search, empty box") << "" << "" << "" << "Button1" << QStringList{"No se encuentran"};
    // The message box tells why; nothing repeats it.
    QTest::newRow("search not found") << "XYZ" << "" << "" << "Button1" << QStringList{};
    QTest::newRow("make, all") << "" << "Todas" << "" << "Button2" << QStringList{"29 bombas en la lista"};
    QTest::newRow("make, one pump") << "" << "Saab" << "" << "Button2" << QStringList{"1 bomba en la lista"};
    QTest::newRow("make, none") << "" << "BMW" << "" << "Button2" << QStringList{"No se encuentran"};
    QTest::newRow("order line") << "E104" << "" << "2" << "Button3"
                                << QStringList{"Línea añadida, importe 24,56; total del pedido 24,56"};
    // The lines counted; the order itself is on the clipboard, not read out.
    QTest::newRow("order copied") << "E104" << "" << "2" << "Memo1" << QStringList{"Pedido copiado, 1 línea"};
    QTest::newRow("empty order copied") << "E104" << "" << "" << "Memo1" << QStringList{"El pedido no tiene líneas"};
    QTest::newRow("order line taken back") << "E104" << "" << "2" << "ctrl+z"
                                           << QStringList{"Línea quitada: E104=E104= 2 = 24,56; total 0"};
}

// Each action's result is told once, in a notification of its own; the focus stays.
void TestAccesibilidad::avisosDeAcciones()
{
    QFETCH(QString, referencia);
    QFETCH(QString, marca);
    QFETCH(QString, cantidad);
    QFETCH(QString, accion);
    QFETCH(QStringList, dichos);

    VentanaPrueba propia;
    VigiaCajas cajas;
    VentanaPrueba::pegar(propia.referencia(), referencia);
    VentanaPrueba::pegar(propia.marca(), marca);
    if (!cantidad.isEmpty()) {
        // Leaving the reference box searches, which empties the quantity.
        propia.memo()->setFocus(Qt::OtherFocusReason);
        propia.control<QLineEdit>("ECantidad")->setText(cantidad);
        if (accion == u"Memo1" || accion == u"ctrl+z")
            propia.control<QPushButton>("Button3")->click();
    }
    // The double click's search on leaving the reference box is told before.
    if (accion == u"Memo1")
        propia.memo()->setFocus(Qt::OtherFocusReason);
    QWidget *foco = QApplication::focusWidget();
    const qsizetype desde = avisos().size();
    if (accion == u"Memo1")
        QTest::mouseDClick(propia.memo()->viewport(), Qt::LeftButton);
    else if (accion == u"ctrl+z")
        QTest::keyClick(propia.form->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    else
        propia.control<QPushButton>(qPrintable(accion))->click();
    QCOMPARE(notificaciones(desde), dichos);
    if (!dichos.isEmpty())
        QCOMPARE(QApplication::focusWidget(), foco);
}

// A list that takes the focus is told with its current entry, which, as each
// entry, is described by its place in the list.
void TestAccesibilidad::entradaDeLaLista()
{
    VentanaPrueba propia;
    VentanaPrueba::pegar(propia.referencia(), QStringLiteral("E117"));
    // Leaving the reference box searches: done before the list is filled by make.
    propia.memo()->setFocus(Qt::OtherFocusReason);
    VentanaPrueba::pegar(propia.marca(), QStringLiteral("Todas"));
    propia.control<QPushButton>("Button2")->click();
    QCOMPARE(propia.seleccionada(), QStringLiteral("E117"));

    QAccessibleInterface *lista = QAccessible::queryAccessibleInterface(propia.lista());
    for (const int fila : {0, 1, 28}) {
        QCOMPARE(lista->child(fila)->text(QAccessible::Description),
                 QStringLiteral("%1 de 29").arg(fila + 1));
    }

    const auto focoEn = [&](qsizetype desde) {
        for (const Aviso &aviso : avisos().mid(desde)) {
            if (aviso.tipo == QAccessible::Focus && aviso.objeto == propia.lista())
                return aviso.hijo;
        }
        return -2;
    };
    qsizetype desde = avisos().size();
    propia.lista()->setFocus(Qt::TabFocusReason);
    QCOMPARE(focoEn(desde), 1);
    desde = avisos().size();
    QTest::keyClick(propia.lista(), Qt::Key_Down);
    QCOMPARE(focoEn(desde), 2);
    QCOMPARE(lista->child(2)->text(QAccessible::Name), propia.seleccionada());
}

// Workaround W4: a plain top-level widget is a window with a title to read.
void TestAccesibilidad::qtVentanaSinTitulo()
{
    QWidget sola;
    sola.setWindowTitle(QStringLiteral("Form1"));
    QEXPECT_FAIL("", "W4: Qt shows a plain top-level widget without the window role", Continue);
    QCOMPARE(QAccessible::queryAccessibleInterface(&sola)->role(), QAccessible::Window);
}

// Workaround W3: Qt's edit field tells one run of text attributes over its
// whole text, not an empty run that readers cut the text at.
void TestAccesibilidad::qtCampoSinAtributos()
{
    QVERIFY(textoDeQt != nullptr);
    int inicio = -1;
    int fin = -1;
    textoDeQt->attributes(2, &inicio, &fin);
    QEXPECT_FAIL("", "W3: Qt's edit field tells every run of text attributes as empty", Continue);
    QVERIFY2(inicio <= 2 && fin > 2, qPrintable(QStringLiteral("run %1 to %2").arg(inicio).arg(fin)));
}

// Workaround W5: a list the focus is not in tells no focus as the program
// moves its current entry.
void TestAccesibilidad::qtListaSinFocoAvisaFoco()
{
    QListWidget lista;
    lista.addItems({QStringLiteral("E104"), QStringLiteral("E131"), QStringLiteral("E179")});
    QVERIFY(!lista.hasFocus());
    const AvisosDeQt avisosDeQt;
    lista.setCurrentRow(2);
    QEXPECT_FAIL("", "W5: Qt's list view tells its new current entry as focused, with the focus elsewhere", Continue);
    QCOMPARE(AvisosDeQt::focos(&lista), QList<int>());
}

// Workaround W5: a list that takes the focus tells its current entry with
// it, which a reader then speaks.
void TestAccesibilidad::qtListaConFocoSinEntrada()
{
    QWidget marco;
    auto *lista = new QListWidget(&marco);
    auto *otro = new QLineEdit(&marco);
    lista->addItems({QStringLiteral("E104"), QStringLiteral("E131"), QStringLiteral("E179")});
    lista->setCurrentRow(1);
    otro->setFocus();
    marco.show();
    marco.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&marco));
    QTRY_VERIFY(otro->hasFocus());
    const AvisosDeQt avisosDeQt;
    lista->setFocus(Qt::TabFocusReason);
    QVERIFY(lista->hasFocus());
    QVERIFY(!AvisosDeQt::focos(lista).isEmpty());
    QEXPECT_FAIL("", "W5: Qt tells a list that takes the focus without its current entry", Continue);
    QVERIFY(AvisosDeQt::focos(lista).contains(1));
}

VENTANA_TEST_MAIN(TestAccesibilidad)
#include "tst_accesibilidad.moc"

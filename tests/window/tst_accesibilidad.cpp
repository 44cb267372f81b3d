#include "VentanaPrueba.h"

#include <QAccessible>

// What a screen reader says for each control the user can reach: the caption
// of the label beside it, and for a button its own caption.
class TestAccesibilidad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ventana = std::make_unique<VentanaPrueba>(); }
    void cleanupTestCase() { cerrarVentana(ventana); }

    void nombres_data();
    void nombres();
    void textoPorPosiciones_data();
    void textoPorPosiciones();

private:
    std::unique_ptr<VentanaPrueba> ventana;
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

VENTANA_TEST_MAIN(TestAccesibilidad)
#include "tst_accesibilidad.moc"

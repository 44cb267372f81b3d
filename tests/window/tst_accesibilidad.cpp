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

VENTANA_TEST_MAIN(TestAccesibilidad)
#include "tst_accesibilidad.moc"

#include "UsuarioX11.h"
#include "VentanaPrueba.h"
#include "VigiaCajas.h"

#include "window/browser/NavegadorWeb.h"

// A press that tells a miss while the pane shows a product page: the web
// engine's view must not keep the window from being active afterwards, nor
// stop the next exit from the reference box from searching.
class TestEscritorioMotor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { cerrarVentana(ventana); }

    void flechaDeMarcaConPagina_data();
    void flechaDeMarcaConPagina();

private:
    std::unique_ptr<VentanaPrueba> ventana;
    std::unique_ptr<UsuarioX11> usuario;
};

void TestEscritorioMotor::initTestCase()
{
    usuario = std::make_unique<UsuarioX11>();
    ventana = std::make_unique<VentanaPrueba>();
    VentanaPrueba::pegar(ventana->referencia(), QStringLiteral("E104"));
    ventana->control<QPushButton>("Button1")->click();
    auto *pane = ventana->control<NavegadorWeb>("WebBrowser1");
    QVERIFY(pane->vista() != nullptr);
    // The closed port gives the engine's own error page.
    QTRY_VERIFY_WITH_TIMEOUT(!pane->vista()->property("title").toString().isEmpty(), 30000);
}

void TestEscritorioMotor::flechaDeMarcaConPagina_data()
{
    // The fault showed in five runs of eight.
    QTest::addColumn<int>("vez");
    for (int vez = 1; vez <= 8; ++vez)
        QTest::addRow("press %d", vez) << vez;
}

void TestEscritorioMotor::flechaDeMarcaConPagina()
{
    VentanaPrueba::pegar(ventana->referencia(), QStringLiteral("XYZ"));
    ventana->referencia()->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), ventana->referencia());

    VigiaCajas cajas;
    QComboBox *marca = ventana->marca();
    QVERIFY(usuario->mover(marca, QPoint(marca->width() - 8, marca->height() / 2)));
    QVERIFY(usuario->pulsar());
    QCOMPARE(cajas.cajas().size(), 1);
    QVERIFY(usuario->soltar());

    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QTRY_COMPARE(QApplication::activeWindow(), ventana->form.get());
    QTRY_COMPARE(QApplication::focusWidget(), ventana->referencia());
    QVERIFY(usuario->teclas(QStringLiteral("Tab")));
    QTRY_COMPARE(cajas.cajas().size(), 2);
}

VENTANA_TEST_MAIN(TestEscritorioMotor)
#include "tst_escritorio_motor.moc"

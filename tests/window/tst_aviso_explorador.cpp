#include "VentanaPrueba.h"

#include "window/EscalaVentana.h"
#include "window/browser/NavegadorWeb.h"

#include <QFontInfo>
#include <QLabel>

// Windows without its browser control (under wine, its browser parts
// disabled): the product page pane says so in a notice drawn in the pane's
// font at every scale of the design, wrapped where the pane is narrow,
// never cut.
class TestAvisoExplorador : public QObject
{
    Q_OBJECT

private slots:
    void avisoALaEscala_data();
    void avisoALaEscala();
};

void TestAvisoExplorador::avisoALaEscala_data()
{
    QTest::addColumn<qreal>("factor");
    QTest::newRow("design") << 1.0;
    QTest::newRow("80 %") << 0.8;
    QTest::newRow("150 %") << 1.5;
    QTest::newRow("200 %") << 2.0;
}

void TestAvisoExplorador::avisoALaEscala()
{
    QFETCH(qreal, factor);

    VentanaPrueba ventana;
    TForm1 *form = ventana.form.get();
    auto *panel = ventana.control<NavegadorWeb>("WebBrowser1");
    VentanaPrueba::pegar(ventana.referencia(), QStringLiteral("E104"));
    ventana.pulsar("Button1");
    QTRY_VERIFY(panel->vista() != nullptr);
    auto *aviso = qobject_cast<QLabel *>(panel->vista());
    QVERIFY(aviso != nullptr);
    QVERIFY(aviso->text().startsWith(QStringLiteral("El control del navegador de Windows no está disponible")));

    // The design scaled once the notice is there, as a move to another
    // screen does: the window's fonts and the pane's size, then the pane.
    if (factor != 1) {
        form->setStyleSheet(EscalaVentana::estiloEscalado(form->styleSheet(), factor, form->logicalDpiY()));
        panel->resize((QSizeF(panel->size()) * factor).toSize());
        panel->setEscala(factor);
    }
    QCOMPARE(aviso->font().family(), panel->font().family());
    QCOMPARE(QFontInfo(aviso->font()).pixelSize(), QFontInfo(panel->font()).pixelSize());
    QTRY_VERIFY(aviso->isVisible() && aviso->width() > 0);
    QVERIFY(aviso->wordWrap());
    const int alto = aviso->heightForWidth(aviso->width());
    QVERIFY2(alto <= aviso->height(), qPrintable(QStringLiteral("%1 px of text in %2").arg(alto).arg(aviso->height())));
}

VENTANA_TEST_MAIN(TestAvisoExplorador)
#include "tst_aviso_explorador.moc"

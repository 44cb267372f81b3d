#include "VentanaPrueba.h"
#include "VigiaCajas.h"

#include "platform/FloatText.h"

#include <QClipboard>

// A clerk's whole errand, from start-up to the order in the clipboard,
// checking the window after every step.
class TestEscenario : public QObject
{
    Q_OBJECT

private slots:
    void deReferenciaAPedido();

private:
    void verificarCampos(const QString &codigo, const QString &cantidad, const QString &importe) const;
    void teclearCantidad(const QString &texto) const;
    [[nodiscard]] static QString numero(long double valor) { return platform::FloatToStr(valor, u','); }

    std::unique_ptr<VentanaPrueba> ventana;
};

void TestEscenario::verificarCampos(const QString &codigo, const QString &cantidad, const QString &importe) const
{
    const BombaConst &b = bombaIncorporada(codigo);
    QCOMPARE(ventana->texto("EKVR"), codigo);
    QCOMPARE(ventana->texto("EDolz"), QString::fromUtf8(b.refDolz));
    QCOMPARE(ventana->texto("EAirtex"), QString::fromUtf8(b.refAirtex));
    QCOMPARE(ventana->texto("ECoste"), numero(b.coste));
    QCOMPARE(ventana->texto("EPrecioIntercambio"), numero(b.precioIntercambio));
    QCOMPARE(ventana->texto("EPVPDolz"), numero(b.pvpDolz));
    QCOMPARE(ventana->texto("EPrecioInternet"), numero(b.precioInternet));
    QCOMPARE(ventana->texto("ECantidad"), cantidad);
    QCOMPARE(ventana->texto("EImporte"), importe);
}

void TestEscenario::teclearCantidad(const QString &texto) const
{
    auto *campo = ventana->control<QLineEdit>("ECantidad");
    QTest::mouseClick(campo, Qt::LeftButton);
    QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(campo, texto);
}

void TestEscenario::deReferenciaAPedido()
{
    const SeparadorPrueba coma(u',');
    ventana = std::make_unique<VentanaPrueba>();
    VigiaCajas cajas;
    QCOMPARE(QApplication::focusWidget(), ventana->referencia());

    // 1. Type a reference over the code shown at start and leave the box.
    QTest::keyClick(ventana->referencia(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(ventana->referencia(), QStringLiteral("pa92538"));
    QCOMPARE(ventana->referencia()->currentText(), QStringLiteral("PA92538"));
    QTest::keyClick(ventana->referencia(), Qt::Key_Tab);
    const QString primera = QStringLiteral("E131");
    verificarCampos(primera, QString(), QStringLiteral("0"));
    QCOMPARE(ventana->entradas(), QStringList{primera});
    QCOMPARE(ventana->seleccionada(), primera);

    // 2. Two of them.
    teclearCantidad(QStringLiteral("2"));
    const QString importe1 = numero(bombaIncorporada(primera).coste * 2);
    verificarCampos(primera, QStringLiteral("2"), importe1);
    ventana->pulsar("Button3");
    QCOMPARE(ventana->memo()->toPlainText(), QStringLiteral("PA92538=E131= 2 = ") + importe1);
    QCOMPARE(ventana->texto("ETotalPedido"), importe1);

    // 3. List every pump and pick another one.
    ventana->pulsar("Button2");
    QCOMPARE(ventana->lista()->count(), NumBombas);
    QCOMPARE(ventana->seleccionada(), primera);
    verificarCampos(primera, QString(), QStringLiteral("0"));
    const int fila = 4;
    const QString segunda = ventana->lista()->item(fila)->text();
    QVERIFY(segunda != primera);
    ventana->pulsarEntrada(fila);
    verificarCampos(segunda, QString(), QStringLiteral("0"));

    // 4. One of it, then half of it: the reference box still names the first search.
    teclearCantidad(QStringLiteral("1"));
    const QString importe2 = numero(bombaIncorporada(segunda).coste);
    verificarCampos(segunda, QStringLiteral("1"), importe2);
    ventana->pulsar("Button3");
    teclearCantidad(QStringLiteral(",5"));
    const QString importe3 = numero(bombaIncorporada(segunda).coste * 0.5L);
    verificarCampos(segunda, QStringLiteral(",5"), importe3);
    ventana->pulsar("Button3");

    const QStringList lineas = {
        QStringLiteral("PA92538=E131= 2 = ") + importe1,
        QStringLiteral("PA92538=") + segunda + QStringLiteral("= 1 = ") + importe2,
        QStringLiteral("PA92538=") + segunda + QStringLiteral("= ,5 = ") + importe3,
    };
    QCOMPARE(ventana->memo()->toPlainText(), lineas.join(u'\n'));
    const long double total = platform::ReadNumber(importe1, u',') + platform::ReadNumber(importe2, u',')
                              + platform::ReadNumber(importe3, u',');
    QCOMPARE(ventana->texto("ETotalPedido"), numero(total));
    QCOMPARE(ventana->form->totalPedido(), total);

    // 5. Copy the order for the e-mail.
    QTest::mouseDClick(ventana->memo()->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(QGuiApplication::clipboard()->text(), lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    QCOMPARE(ventana->memo()->toPlainText(), lineas.join(u'\n'));
    verificarCampos(segunda, QStringLiteral(",5"), importe3);
    QCOMPARE(ventana->texto("ETotalPedido"), numero(total));
    QVERIFY(cajas.cajas().isEmpty());
    cerrarVentana(ventana);
}

VENTANA_TEST_MAIN(TestEscenario)
#include "tst_escenario.moc"

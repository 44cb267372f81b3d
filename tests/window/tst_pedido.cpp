#include "VentanaPrueba.h"
#include "VigiaCajas.h"

#include <QClipboard>

// Order lines: the amount, "Añadir al Pedido", the total and the copy to the clipboard.
class TestPedido : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void importe_data();
    void importe();
    void cantidadTecleada();
    void separadorCambiado();
    void importeDesbordado();
    void lineasYTotal();
    void cantidadInvalidaYAnadir();
    void importeIlegibleAlAnadir();
    void copiarPedido();
    void pegarVariasLineas_data();
    void pegarVariasLineas();

private:
    // The first pump costs 12.50 and the second 12.40, so amounts are easy to check.
    static const ContenidoBombas &fixture();
    [[nodiscard]] static QString codigo(int registro) { return QString::fromUtf8(fixture()[registro - 1].codigo); }
    void mostrarBomba(int registro) const;
    void cantidad(const QString &texto) const { ventana->control<QLineEdit>("ECantidad")->setText(texto); }

    std::unique_ptr<VentanaPrueba> ventana;
};

const ContenidoBombas &TestPedido::fixture()
{
    static const ContenidoBombas contenido = [] {
        ContenidoBombas c = BombasIncorporadas;
        c[0].coste = 12.50L;
        c[1].coste = 12.40L;
        return c;
    }();
    return contenido;
}

void TestPedido::init()
{
    ventana = std::make_unique<VentanaPrueba>(&fixture());
}

void TestPedido::cleanup()
{
    cerrarVentana(ventana);
}

// Shows a pump the way a user does: its code typed into the reference box and searched.
void TestPedido::mostrarBomba(int registro) const
{
    VentanaPrueba::pegar(ventana->referencia(), codigo(registro));
    ventana->pulsar("Button1");
    QCOMPARE(ventana->texto("EKVR"), codigo(registro));
}

void TestPedido::importe_data()
{
    QTest::addColumn<QChar>("separador");
    QTest::addColumn<QString>("cantidad");
    QTest::addColumn<QString>("importe"); // what EImporte shows afterwards
    QTest::addColumn<QString>("error");   // the error box's text, "" for none

    const QString sinError;
    const QString anterior = QStringLiteral("25"); // the amount of the quantity 2 typed before
    QTest::newRow("comma: 2") << QChar(u',') << "2" << "25" << sinError;
    QTest::newRow("comma: empty") << QChar(u',') << "" << "0" << sinError;
    QTest::newRow("comma: ,5") << QChar(u',') << ",5" << "6,25" << sinError;
    QTest::newRow("comma: lone comma") << QChar(u',') << "," << "0" << sinError;
    QTest::newRow("comma: 1e2") << QChar(u',') << "1e2" << "1250" << sinError;
    QTest::newRow("comma: trailing blank") << QChar(u',') << "2 " << "25" << sinError;
    QTest::newRow("comma: 1,5") << QChar(u',') << "1,5" << "18,75" << sinError;
    QTest::newRow("comma: minus") << QChar(u',') << "-1" << anterior
                                  << "'0-1' is not a valid floating point value.";
    QTest::newRow("comma: plus") << QChar(u',') << "+1" << anterior
                                 << "'0+1' is not a valid floating point value.";
    QTest::newRow("comma: leading blank") << QChar(u',') << " 1" << anterior
                                          << "'0 1' is not a valid floating point value.";
    QTest::newRow("comma: point") << QChar(u',') << "1.5" << anterior
                                  << "'01.5' is not a valid floating point value.";
    QTest::newRow("comma: thousands") << QChar(u',') << "1.000" << anterior
                                      << "'01.000' is not a valid floating point value.";
    QTest::newRow("comma: letters") << QChar(u',') << "dos" << anterior
                                    << "'0dos' is not a valid floating point value.";
    QTest::newRow("point: 2") << QChar(u'.') << "2" << "25" << sinError;
    QTest::newRow("point: .5") << QChar(u'.') << ".5" << "6.25" << sinError;
    QTest::newRow("point: 1.5") << QChar(u'.') << "1.5" << "18.75" << sinError;
    QTest::newRow("point: 1e2") << QChar(u'.') << "1e2" << "1250" << sinError;
    QTest::newRow("point: comma") << QChar(u'.') << "1,5" << anterior
                                  << "'01,5' is not a valid floating point value.";
}

void TestPedido::importe()
{
    QFETCH(QChar, separador);
    QFETCH(QString, cantidad);
    QFETCH(QString, importe);
    QFETCH(QString, error);

    const SeparadorPrueba separadorUsado(separador);
    mostrarBomba(1);
    QCOMPARE(ventana->texto("ECoste"), separador == u',' ? QStringLiteral("12,5") : QStringLiteral("12.5"));
    QCOMPARE(ventana->texto("EImporte"), QStringLiteral("0"));
    this->cantidad(QStringLiteral("2"));

    VigiaCajas cajas;
    this->cantidad(cantidad);

    QCOMPARE(ventana->texto("EImporte"), importe);
    if (error.isEmpty()) {
        QVERIFY(cajas.cajas().isEmpty());
        return;
    }
    QCOMPARE(cajas.cajas().size(), 1);
    const VigiaCajas::Caja caja = cajas.cajas().front();
    QCOMPARE(caja.texto, error);
    QCOMPARE(caja.icono, QMessageBox::Critical);
    // The system's error box speaks the program's language.
    QCOMPARE(caja.botones, QStringList{QStringLiteral("Aceptar")});
    QCOMPARE(caja.titulo, QCoreApplication::applicationName());
}

void TestPedido::cantidadTecleada()
{
    mostrarBomba(2);
    QTest::keyClicks(ventana->control<QLineEdit>("ECantidad"), QStringLiteral("3"));
    QCOMPARE(ventana->texto("EImporte"), QStringLiteral("37,2"));

    // Every keystroke recomputes: a sign typed first fails at once.
    VigiaCajas cajas;
    QTest::keyClick(ventana->control<QLineEdit>("ECantidad"), Qt::Key_Home);
    QTest::keyClick(ventana->control<QLineEdit>("ECantidad"), '-');
    QCOMPARE(ventana->texto("ECantidad"), QStringLiteral("-3"));
    QCOMPARE(ventana->texto("EImporte"), QStringLiteral("37,2"));
    QCOMPARE(cajas.cajas().size(), 1);
    QCOMPARE(cajas.cajas().front().texto, QStringLiteral("'0-3' is not a valid floating point value."));
}

void TestPedido::separadorCambiado()
{
    mostrarBomba(1);
    cantidad(QStringLiteral("1,5"));
    QCOMPARE(ventana->texto("EImporte"), QStringLiteral("18,75"));

    // The regional settings change while the window is open: the quantity no
    // longer reads, which the search meets when it resets the cost, and goes on.
    const SeparadorPrueba punto(u'.');
    QCOMPARE(ventana->form->separadorDecimal(), QChar(u'.'));
    VigiaCajas cajas;
    mostrarBomba(1);
    QCOMPARE(cajas.cajas().size(), 1);
    QCOMPARE(cajas.cajas().front().texto, QStringLiteral("'01,5' is not a valid floating point value."));
    QCOMPARE(ventana->texto("ECoste"), QStringLiteral("12.5"));
    QVERIFY(ventana->texto("ECantidad").isEmpty());
    QCOMPARE(ventana->texto("EImporte"), QStringLiteral("0"));

    cantidad(QStringLiteral("1.5"));
    QCOMPARE(ventana->texto("EImporte"), QStringLiteral("18.75"));
}

void TestPedido::importeDesbordado()
{
    mostrarBomba(1);
    cantidad(QStringLiteral("2"));
    VigiaCajas cajas;
    cantidad(QStringLiteral("1e4932"));
    QCOMPARE(ventana->texto("EImporte"), QStringLiteral("25"));
    QCOMPARE(cajas.cajas().size(), 1);
    QCOMPARE(cajas.cajas().front().icono, QMessageBox::Critical);
    QVERIFY(!ventana->texto("EImporte").contains(QStringLiteral("inf"), Qt::CaseInsensitive));
}

void TestPedido::lineasYTotal()
{
    mostrarBomba(1);
    cantidad(QStringLiteral("2"));
    ventana->pulsar("Button3");
    ventana->pulsar("Button3"); // the same pump twice: two lines, both in the total
    QCOMPARE(ventana->texto("ETotalPedido"), QStringLiteral("50"));

    // With an empty reference box the line starts with the code twice.
    VentanaPrueba::pegar(ventana->referencia(), QString());
    ventana->pulsar("Button2"); // "Todas": the first pump is shown
    ventana->pulsarEntrada(1);
    cantidad(QStringLiteral("3"));
    ventana->pulsar("Button3");

    const QString k1 = codigo(1), k2 = codigo(2);
    QCOMPARE(ventana->memo()->toPlainText(), k1 + "=" + k1 + "= 2 = 25\n" + k1 + "=" + k1 + "= 2 = 25\n" + k2
                                                 + "=" + k2 + "= 3 = 37,2");
    QCOMPARE(ventana->texto("ETotalPedido"), QStringLiteral("87,2"));
    QCOMPARE(ventana->form->totalPedido(), 25.0L + 25.0L + 37.2L);
}

void TestPedido::cantidadInvalidaYAnadir()
{
    mostrarBomba(2);
    cantidad(QStringLiteral("3"));
    {
        VigiaCajas cajas;
        cantidad(QStringLiteral("3x"));
        QCOMPARE(cajas.cajas().size(), 1);
    }
    ventana->pulsar("Button3");
    // The line pairs the text as typed with the amount last shown.
    QCOMPARE(ventana->memo()->toPlainText(), codigo(2) + "=" + codigo(2) + "= 3x = 37,2");
    QCOMPARE(ventana->texto("ETotalPedido"), QStringLiteral("37,2"));
}

void TestPedido::importeIlegibleAlAnadir()
{
    mostrarBomba(2);
    cantidad(QStringLiteral("3"));
    ventana->pulsar("Button3");
    const SeparadorPrueba punto(u'.'); // "37,2" no longer reads as a number

    VigiaCajas cajas;
    ventana->pulsar("Button3");
    QCOMPARE(ventana->memo()->blockCount(), 2);
    QCOMPARE(ventana->texto("ETotalPedido"), QStringLiteral("37,2"));
    QCOMPARE(ventana->form->totalPedido(), 37.2L);
    QCOMPARE(cajas.cajas().size(), 1);
    QCOMPARE(cajas.cajas().front().texto, QStringLiteral("'037,2' is not a valid floating point value."));
}

void TestPedido::copiarPedido()
{
    mostrarBomba(1);
    cantidad(QStringLiteral("2"));
    ventana->pulsar("Button3");
    mostrarBomba(2);
    cantidad(QStringLiteral("1"));
    ventana->pulsar("Button3");
    const QString memo = ventana->memo()->toPlainText();

    QTest::mouseDClick(ventana->memo()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));

    const QString k1 = codigo(1), k2 = codigo(2);
    QCOMPARE(QGuiApplication::clipboard()->text(), k1 + "=" + k1 + "= 2 = 25\r\n" + k2 + "=" + k2 + "= 1 = 12,4\r\n");
    QCOMPARE(ventana->memo()->toPlainText(), memo);
    QCOMPARE(ventana->memo()->textCursor().selectedText().size(), memo.size());
}

void TestPedido::pegarVariasLineas_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("pegado");
    QTest::addColumn<QString>("queda");

    // The reference box joins the lines, each a reference to search.
    QTest::newRow("reference, CR LF") << "EReferencia" << "PA92538\r\nsecond line" << "PA92538 second line";
    QTest::newRow("reference, LF") << "EReferencia" << " PA92538\nX" << " PA92538 X";
    QTest::newRow("reference, paragraph separator") << "EReferencia" << QStringLiteral("E131\u2029E104") << "E131 E104";
    QTest::newRow("reference, breaks at both ends") << "EReferencia" << "\r\nE131\r\n\r\n" << "E131";
    QTest::newRow("make, CR") << "EMarca" << "Audi\rSeat" << "Audi";
    QTest::newRow("quantity, line separator") << "ECantidad" << QStringLiteral("2\u20283") << "2";
    QTest::newRow("quantity, tab kept") << "ECantidad" << "2\t3" << "2\t3";
}

// Text pasted into a one-line box keeps its first line only (the reference
// box, its lines joined by a blank), so the order line built from the boxes
// is one line of the memo.
void TestPedido::pegarVariasLineas()
{
    QFETCH(QString, campo);
    QFETCH(QString, pegado);
    QFETCH(QString, queda);

    mostrarBomba(1);
    QWidget *w = ventana->control(qPrintable(campo));
    auto *edicion = qobject_cast<QComboBox *>(w) ? qobject_cast<QComboBox *>(w)->lineEdit() : qobject_cast<QLineEdit *>(w);
    edicion->setFocus();
    edicion->clear();
    QGuiApplication::clipboard()->setText(pegado);
    // A quantity that is no number tells so; references pasted together
    // are told as the box is left.
    VigiaCajas cajas;
    QTest::keyClick(edicion, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edicion->text(), queda);

    ventana->pulsar("Button3");
    QCOMPARE(ventana->memo()->blockCount(), 1);
}

VENTANA_TEST_MAIN(TestPedido)
#include "tst_pedido.moc"

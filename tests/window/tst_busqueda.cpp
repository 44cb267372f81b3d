#include "VentanaPrueba.h"
#include "VigiaCajas.h"

#include "platform/FloatText.h"
#include "window/browser/NavegadorWeb.h"

#include <QLabel>
#include <QSignalSpy>

// The reference search: typed or pasted references, the not-found message,
// leaving the boxes, and capitals as the user types.
class TestBusqueda : public QObject
{
    Q_OBJECT

private slots:
    void init() { ventana = std::make_unique<VentanaPrueba>(); }
    void cleanup() { cerrarVentana(ventana); }

    void encontrada_data();
    void encontrada();
    void pegadaDeOtroPrograma_data();
    void pegadaDeOtroPrograma();
    void noEncontrada_data();
    void noEncontrada();
    void cajaVacia();
    void salirConTabulador();
    void salirDeMarcaSinReferencia();
    void desplegarNoBusca();
    void cambiarDeProgramaNoBusca();
    void cantidadInvalidaDuranteBusqueda();
    void mayusculasAlTeclear_data();
    void mayusculasAlTeclear();
    void variasBombas_data();
    void variasBombas();
    void otraBombaDeLaReferencia();

private:
    // Empties the reference box and types the text into it, key by key.
    void teclear(QComboBox *caja, const QString &texto) const;
    void verificarBomba(const QString &codigo) const;

    std::unique_ptr<VentanaPrueba> ventana;
};

void TestBusqueda::teclear(QComboBox *caja, const QString &texto) const
{
    VentanaPrueba::pegar(caja, QString());
    for (const QChar c : texto)
        QTest::sendKeyEvent(QTest::Click, caja, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void TestBusqueda::verificarBomba(const QString &codigo) const
{
    const BombaConst &b = bombaIncorporada(codigo);
    QCOMPARE(ventana->texto("EKVR"), codigo);
    QCOMPARE(ventana->texto("EDolz"), QString::fromUtf8(b.refDolz));
    QCOMPARE(ventana->texto("EAirtex"), QString::fromUtf8(b.refAirtex));
    QCOMPARE(ventana->texto("ECoste"), platform::FloatToStr(b.coste, u','));
    QCOMPARE(ventana->texto("EPrecioIntercambio"), platform::FloatToStr(b.precioIntercambio, u','));
    QCOMPARE(ventana->texto("EPVPDolz"), platform::FloatToStr(b.pvpDolz, u','));
    QCOMPARE(ventana->texto("EPrecioInternet"), platform::FloatToStr(b.precioInternet, u','));
    QVERIFY(ventana->texto("ECantidad").isEmpty());
    QCOMPARE(ventana->texto("EImporte"), QStringLiteral("0"));
}

void TestBusqueda::encontrada_data()
{
    QTest::addColumn<bool>("tecleada"); // typed key by key, or pasted
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("enCaja"); // what the box shows afterwards
    QTest::addColumn<QString>("codigo");

    QTest::newRow("code typed") << true << "E131" << "E131" << "E131";
    QTest::newRow("code with hyphen") << true << "E131-1" << "E131-1" << "E131-1";
    QTest::newRow("other brand") << true << "PA92538" << "PA92538" << "E131";
    QTest::newRow("lower case typed") << true << "pa92538" << "PA92538" << "E131";
    QTest::newRow("blanks around") << false << "  PA92538 \t" << "  PA92538 \t" << "E131";
    QTest::newRow("slash row whole") << true << "PA1404/8337" << "PA1404/8337" << "E104";
    // Found by the search key: the box then shows the catalogue's spelling.
    QTest::newRow("lower case pasted") << false << "pa92538" << "PA92538" << "E131";
    QTest::newRow("inner blank") << false << "PA 92538" << "PA92538" << "E131";
    QTest::newRow("dashes typed") << true << "1s7g-8591-c9rbs" << "1S7G8591C9RBS" << "B305";
}

void TestBusqueda::encontrada()
{
    QFETCH(bool, tecleada);
    QFETCH(QString, texto);
    QFETCH(QString, enCaja);
    QFETCH(QString, codigo);

    QSignalSpy paginas(ventana->control<NavegadorWeb>("WebBrowser1"), &NavegadorWeb::navegacionIniciada);
    VigiaCajas cajas;
    if (tecleada)
        teclear(ventana->referencia(), texto);
    else
        VentanaPrueba::pegar(ventana->referencia(), texto);
    ventana->pulsar("Button1");

    QVERIFY(cajas.cajas().isEmpty());
    verificarBomba(codigo);
    QCOMPARE(ventana->entradas(), QStringList{codigo});
    QCOMPARE(ventana->seleccionada(), codigo);
    QCOMPARE(paginas.size(), 1);
    QCOMPARE(paginas.front().front().toUrl(), QUrl(UrlPruebas + codigo + QStringLiteral(".html")));
    QCOMPARE(ventana->referencia()->currentText(), enCaja);
}

// References as PDFs, e-mails and other programs give them: what the box,
// the list and the message show.
void TestBusqueda::pegadaDeOtroPrograma_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("enCaja");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QStringList>("entradas");
    QTest::addColumn<QString>("mensaje"); // empty: no box

    QTest::newRow("full-width digits") << QStringLiteral("\uFF12\uFF15\uFF15\uFF15") << "2555" << "E104"
                                       << QStringList{"E104"} << "";
    QTest::newRow("full-width code") << QStringLiteral("E\uFF11\uFF10\uFF14") << "E104" << "E104"
                                     << QStringList{"E104"} << "";
    QTest::newRow("Cyrillic T") << QStringLiteral("\u0422508") << "T508" << "J702" << QStringList{"J702"} << "";
    QTest::newRow("Greek omicron") << QStringLiteral("\u039F821") << "O821" << "G501" << QStringList{"G501"} << "";
    QTest::newRow("maker before") << "DOLZ A954" << "A954" << "E104" << QStringList{"E104"} << "";
    QTest::newRow("Ref. before") << "Ref. 2654" << "2654" << "E117" << QStringList{"E117"} << "";
    QTest::newRow("two, one pump") << "A954 2555" << "A954" << "E104" << QStringList{"E104"}
                                   << QStringLiteral("Se han encontrado 2 referencias: A954 (bomba E104), 2555 (bomba E104)."
                                                     "\r\nSe muestra la primera; la lista tiene sus bombas.");
    QTest::newRow("two pumps") << "E104, E117" << "E104" << "E104" << QStringList{"E104", "E117"}
                               << QStringLiteral("Se han encontrado 2 referencias: E104 (bomba E104), E117 (bomba E117)."
                                                 "\r\nSe muestra la primera; la lista tiene sus bombas.");
    // The box joins a pasted text's lines: none is dropped.
    QTest::newRow("two lines") << "\r\nE117\r\nE104\r\n" << "E117" << "E117" << QStringList{"E117", "E104"}
                               << QStringLiteral("Se han encontrado 2 referencias: E117 (bomba E117), E104 (bomba E104)."
                                                 "\r\nSe muestra la primera; la lista tiene sus bombas.");
    QTest::newRow("one found, one left out") << "E117\nXYZ999" << "E117" << "E117" << QStringList{"E117"}
                                             << QStringLiteral("Se ha buscado E117 (bomba E117)."
                                                               "\r\nNo se encuentra y se ha dejado fuera: XYZ999");
}

void TestBusqueda::pegadaDeOtroPrograma()
{
    QFETCH(QString, texto);
    QFETCH(QString, enCaja);
    QFETCH(QString, codigo);
    QFETCH(QStringList, entradas);
    QFETCH(QString, mensaje);

    VigiaCajas cajas;
    VentanaPrueba::pegar(ventana->referencia(), texto);
    ventana->pulsar("Button1");

    verificarBomba(codigo);
    QCOMPARE(ventana->referencia()->currentText(), enCaja);
    QCOMPARE(ventana->entradas(), entradas);
    QCOMPARE(ventana->seleccionada(), codigo);
    QStringList textos;
    for (const VigiaCajas::Caja &caja : cajas.cajas())
        textos << caja.texto;
    QCOMPARE(textos, mensaje.isEmpty() ? QStringList{} : QStringList{mensaje});
}

void TestBusqueda::noEncontrada_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("quizas"); // the message's last line, when something is close
    QTest::newRow("only blanks") << "   " << "";
    QTest::newRow("unknown") << "XYZ123" << "";
    QTest::newRow("markup") << "<b>PA92538</b>" << QStringLiteral("¿Quizás: PA92538?");
    QTest::newRow("a digit short") << "03012105S" << QStringLiteral("¿Quizás: 030121055S, 030121089, 030121053F?");
}

void TestBusqueda::noEncontrada()
{
    QFETCH(QString, texto);
    QFETCH(QString, quizas);

    teclear(ventana->referencia(), QStringLiteral("E104"));
    ventana->pulsar("Button1");
    VentanaPrueba::pegar(ventana->referencia(), texto);
    QSignalSpy paginas(ventana->control<NavegadorWeb>("WebBrowser1"), &NavegadorWeb::navegacionIniciada);

    VigiaCajas cajas;
    ventana->pulsar("Button1");

    QCOMPARE(cajas.cajas().size(), 1);
    const VigiaCajas::Caja caja = cajas.cajas().front();
    QCOMPARE(caja.texto, QStringLiteral("No se encuentra la referencia ") + texto
                            + QStringLiteral("\r\n Pruebe con otra referencia ")
                            + (quizas.isEmpty() ? QString() : QStringLiteral("\r\n") + quizas));
    QCOMPARE(caja.icono, QMessageBox::NoIcon);
    QCOMPARE(caja.formato, Qt::PlainText);
    QCOMPARE(caja.botones, QStringList{QStringLiteral("OK")});
    QCOMPARE(caja.titulo, QCoreApplication::applicationName());

    ventana->verificarSinBomba();
    if (QTest::currentTestFailed())
        return;
    // The list and the pane keep the previous search's pump, which can still be shown.
    QCOMPARE(ventana->entradas(), QStringList{QStringLiteral("E104")});
    QCOMPARE(ventana->seleccionada(), QStringLiteral("E104"));
    QCOMPARE(paginas.size(), 0);
    QTRY_COMPARE(QApplication::focusWidget(), ventana->referencia());

    // Clicking an entry leaves the box: the miss is told again, and the press
    // that brought the message does nothing more.
    ventana->pulsarEntrada(0);
    QCOMPARE(cajas.cajas().size(), 2);
    ventana->verificarSinBomba();
    QCOMPARE(ventana->seleccionada(), QStringLiteral("E104"));
}

void TestBusqueda::cajaVacia()
{
    teclear(ventana->referencia(), QStringLiteral("E104"));
    ventana->pulsar("Button1");
    ventana->control<QLineEdit>("ECantidad")->setText(QStringLiteral("2"));

    VentanaPrueba::pegar(ventana->referencia(), QString());
    VigiaCajas cajas;
    ventana->pulsar("Button1");

    QVERIFY(cajas.cajas().isEmpty());
    ventana->verificarSinBomba();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(ventana->entradas(), QStringList{QStringLiteral("No se encuentran")});
    QCOMPARE(ventana->seleccionada(), QString());
}

void TestBusqueda::salirConTabulador()
{
    teclear(ventana->referencia(), QStringLiteral("PA92538"));
    QTest::keyClick(ventana->referencia(), Qt::Key_Tab);
    verificarBomba(QStringLiteral("E131"));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("EDolz"));

    // A miss: one message, and closing it brings the focus back without searching again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    teclear(ventana->referencia(), QStringLiteral("XYZ"));
    VigiaCajas cajas;
    QTest::keyClick(ventana->referencia(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), ventana->referencia());
    QTest::qWait(100);
    QCOMPARE(cajas.cajas().size(), 1);
}

void TestBusqueda::salirDeMarcaSinReferencia()
{
    VentanaPrueba::pegar(ventana->referencia(), QStringLiteral("NOEXISTE"));
    ventana->marca()->setFocus(Qt::ActiveWindowFocusReason);
    VigiaCajas cajas;
    QTest::keyClick(ventana->marca(), Qt::Key_Tab);
    QCOMPARE(cajas.cajas().size(), 1);
    QCOMPARE(cajas.cajas().front().texto,
             QStringLiteral("No se encuentra la referencia NOEXISTE\r\n Pruebe con otra referencia "));
}

void TestBusqueda::desplegarNoBusca()
{
    VentanaPrueba::pegar(ventana->referencia(), QStringLiteral("NOEXISTE"));
    VigiaCajas cajas;
    ventana->referencia()->showPopup();
    QTest::qWait(50);
    ventana->referencia()->hidePopup();
    QTest::qWait(50);
    QVERIFY(cajas.cajas().isEmpty());
    QVERIFY(ventana->texto("EKVR").isEmpty());
}

void TestBusqueda::cambiarDeProgramaNoBusca()
{
    VentanaPrueba::pegar(ventana->referencia(), QStringLiteral("NOEXISTE"));
    ventana->marca()->setFocus(Qt::ActiveWindowFocusReason);
    VigiaCajas cajas;
    // Another program takes the activation, then the user comes back.
    QApplication::setActiveWindow(nullptr);
    QTRY_COMPARE(QApplication::focusWidget(), nullptr);
    QApplication::setActiveWindow(ventana->form.get());
    QTRY_COMPARE(QApplication::focusWidget(), ventana->marca());
    QTest::qWait(50);
    QVERIFY(cajas.cajas().isEmpty());
    QVERIFY(ventana->texto("EKVR").isEmpty());
}

void TestBusqueda::cantidadInvalidaDuranteBusqueda()
{
    teclear(ventana->referencia(), QStringLiteral("E104"));
    ventana->pulsar("Button1");
    {
        VigiaCajas cajas;
        ventana->control<QLineEdit>("ECantidad")->setText(QStringLiteral("abc"));
        QCOMPARE(cajas.cajas().size(), 1);
    }

    // Resetting the cost fails to read the quantity; the search goes on.
    VigiaCajas cajas;
    teclear(ventana->referencia(), QStringLiteral("PA92538"));
    ventana->pulsar("Button1");
    QCOMPARE(cajas.cajas().size(), 1);
    QCOMPARE(cajas.cajas().front().texto, QStringLiteral("'0abc' is not a valid floating point value."));
    QCOMPARE(cajas.cajas().front().icono, QMessageBox::Critical);
    verificarBomba(QStringLiteral("E131"));
}

void TestBusqueda::mayusculasAlTeclear_data()
{
    QTest::addColumn<QString>("caja");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("todas in the make box") << "EMarca" << "todas" << "TODAS";
    QTest::newRow("ñ in the make box") << "EMarca" << "ñ" << "ñ";
    QTest::newRow("ñ in the reference box") << "EReferencia" << "añb" << "AñB";
    QTest::newRow("other characters") << "EReferencia" << "zA9-/ é." << "ZA9-/ é.";
}

void TestBusqueda::mayusculasAlTeclear()
{
    QFETCH(QString, caja);
    QFETCH(QString, tecleado);
    QFETCH(QString, esperado);
    auto *combo = ventana->control<QComboBox>(caja.toLatin1());
    teclear(combo, tecleado);
    QCOMPARE(combo->currentText(), esperado);
}

void TestBusqueda::variasBombas_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("enCaja"); // what the box shows afterwards
    QTest::addColumn<QString>("codigo"); // the pump shown
    QTest::addColumn<QStringList>("bombas"); // every pump the reference stands for; one: none told

    QTest::newRow("one reference, three rows") << "PA1404" << "PA1404" << "E152" << QStringList{"E104", "E117", "E152"};
    QTest::newRow("three rows, one of them a run") << "506113" << "506113" << "E170"
                                                   << QStringList{"E131", "E131-1", "E170"};
    QTest::newRow("as written in one row") << "17400-28F12" << "17400-28F12" << "K801" << QStringList{"K801", "J715"};
    QTest::newRow("as written in the other") << "1740028F12" << "1740028F12" << "J715" << QStringList{"K801", "J715"};
    QTest::newRow("by its key") << "17400 28f12" << "1740028F12" << "J715" << QStringList{"K801", "J715"};
    QTest::newRow("a slash row: one pump") << "PA1404/8337" << "PA1404/8337" << "E104" << QStringList{};
    QTest::newRow("one pump") << "PA92538" << "PA92538" << "E131" << QStringList{};
}

// A reference that stands for several pumps shows the pump the last row
// gives, as any reference; the list then holds every pump it stands for
// after those sharing the shown DOLZ reference, the shown one selected, and
// the line below the list names them. A reference of one pump shows no line.
void TestBusqueda::variasBombas()
{
    QFETCH(QString, texto);
    QFETCH(QString, enCaja);
    QFETCH(QString, codigo);
    QFETCH(QStringList, bombas);

    VigiaCajas cajas;
    VentanaPrueba::pegar(ventana->referencia(), texto);
    ventana->pulsar("Button1");

    QVERIFY(cajas.cajas().isEmpty());
    verificarBomba(codigo);
    QCOMPARE(ventana->referencia()->currentText(), enCaja);
    QStringList esperadas;
    const QString dolz = QString::fromUtf8(bombaIncorporada(codigo).refDolz);
    for (const BombaConst &b : BombasIncorporadas) {
        if (QString::fromUtf8(b.refDolz) == dolz && !esperadas.contains(QString::fromUtf8(b.codigo)))
            esperadas << QString::fromUtf8(b.codigo);
    }
    for (const QString &bomba : std::as_const(bombas)) {
        if (!esperadas.contains(bomba))
            esperadas << bomba;
    }
    QCOMPARE(ventana->entradas(), esperadas);
    QCOMPARE(ventana->seleccionada(), codigo);
    const QString linea = bombas.isEmpty() ? QString()
                                           : QStringLiteral("%1: %2 bombas (%3), se muestra %4")
                                                 .arg(enCaja)
                                                 .arg(bombas.size())
                                                 .arg(bombas.join(QStringLiteral(", ")), codigo);
    QCOMPARE(ventana->control<QLabel>("LabelVariasBombas")->text(), linea);
}

// Another pump of the reference picked in the list is the one the line says
// is shown; the make's list, or a reference of one pump, leaves no line.
void TestBusqueda::otraBombaDeLaReferencia()
{
    auto *linea = ventana->control<QLabel>("LabelVariasBombas");
    VentanaPrueba::pegar(ventana->referencia(), QStringLiteral("PA1404"));
    ventana->pulsar("Button1");
    const int fila = int(ventana->entradas().indexOf(QStringLiteral("E104")));
    QVERIFY(fila >= 0);
    ventana->pulsarEntrada(fila);
    verificarBomba(QStringLiteral("E104"));
    QCOMPARE(linea->text(), QStringLiteral("PA1404: 3 bombas (E104, E117, E152), se muestra E104"));

    ventana->marca()->setEditText(QStringLiteral("Ford"));
    ventana->pulsar("Button2");
    QCOMPARE(linea->text(), QString());

    VentanaPrueba::pegar(ventana->referencia(), QStringLiteral("PA1404"));
    ventana->pulsar("Button1");
    QVERIFY(!linea->text().isEmpty());
    VentanaPrueba::pegar(ventana->referencia(), QStringLiteral("E104"));
    ventana->pulsar("Button1");
    QCOMPARE(linea->text(), QString());
}

VENTANA_TEST_MAIN(TestBusqueda)
#include "tst_busqueda.moc"

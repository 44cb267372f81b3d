#include "VentanaPrueba.h"

#include <QClipboard>
#include <QProcess>

// Closing the window with order lines that were never copied asks first.
class TestCierre : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cerrar_data();
    void cerrar();
    void cierreDelGestorPreguntaYVuelve();

private:
    // Answers the next box with the button of that caption, or the key
    // Escape or Enter; the watcher records what the box showed.
    void responder(const QString &boton);
    void anadirLinea(const QString &referencia = QString()) const;
    void copiarConDobleClic() const;
    void copiarConTeclas(bool todo) const;
    void pedirCierreAlGestor() const;

    std::unique_ptr<VentanaPrueba> ventana;
    // Newer than the window's own, so it takes the boxes it has answers for.
    std::unique_ptr<VigiaCajas> preguntas;
};

void TestCierre::init()
{
    ventana = std::make_unique<VentanaPrueba>();
    preguntas = std::make_unique<VigiaCajas>(VigiaCajas::Respuesta::dejar());
}

void TestCierre::cleanup()
{
    const QStringList fallos = preguntas->fallos();
    preguntas.reset();
    cerrarVentana(ventana);
    QVERIFY2(fallos.isEmpty(), qPrintable(fallos.join(u'\n')));
}

void TestCierre::responder(const QString &boton)
{
    if (boton == u"Escape")
        preguntas->siguiente(VigiaCajas::Respuesta::escape());
    else if (boton == u"Enter")
        preguntas->siguiente(VigiaCajas::Respuesta::intro());
    else
        preguntas->siguiente(VigiaCajas::Respuesta::pulsar(boton));
}

// Shows the first pump and orders one of it, under another reference when given.
void TestCierre::anadirLinea(const QString &referencia) const
{
    VentanaPrueba::pegar(ventana->referencia(), QString::fromUtf8(BombasIncorporadas[0].codigo));
    ventana->pulsar("Button1");
    if (!referencia.isEmpty())
        VentanaPrueba::pegar(ventana->referencia(), referencia);
    ventana->control<QLineEdit>("ECantidad")->setText(QStringLiteral("1"));
    ventana->pulsar("Button3");
}

void TestCierre::copiarConDobleClic() const
{
    QTest::mouseDClick(ventana->memo()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
}

// Selects the whole order, or its first line only, and copies it with Ctrl+C.
void TestCierre::copiarConTeclas(bool todo) const
{
    QPlainTextEdit *memo = ventana->memo();
    memo->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), memo);
    QTextCursor cursor = memo->textCursor();
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(todo ? QTextCursor::End : QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
    QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
}

void TestCierre::cerrar_data()
{
    // Steps: A adds a line, N a line whose reference holds a no-break space,
    // C copies the order with a double click, K with Ctrl+C, P copies part of
    // it with Ctrl+C, O copies something else from the program afterwards.
    QTest::addColumn<QString>("pasos");
    QTest::addColumn<QString>("boton");
    QTest::addColumn<bool>("pregunta");
    QTest::addColumn<bool>("cierra");

    QTest::newRow("empty order closes at once") << "" << "" << false << true;
    QTest::newRow("line not copied, go back") << "A" << "Volver al pedido" << true << false;
    QTest::newRow("line not copied, close") << "A" << "Cerrar sin copiar" << true << true;
    QTest::newRow("line not copied, Escape goes back") << "A" << "Escape" << true << false;
    QTest::newRow("line not copied, Enter goes back") << "A" << "Enter" << true << false;
    QTest::newRow("order copied closes at once") << "AAC" << "" << false << true;
    QTest::newRow("order copied with Ctrl+C closes at once") << "AAK" << "" << false << true;
    QTest::newRow("part copied with Ctrl+C asks") << "AAP" << "Volver al pedido" << true << false;
    QTest::newRow("copied, then other text copied") << "ACO" << "" << false << true;
    QTest::newRow("line added after the copy") << "ACA" << "Volver al pedido" << true << false;
    QTest::newRow("no-break space, copied with a double click") << "ANC" << "" << false << true;
    QTest::newRow("no-break space, copied with Ctrl+C") << "ANK" << "" << false << true;
}

void TestCierre::cerrar()
{
    QFETCH(QString, pasos);
    QFETCH(QString, boton);
    QFETCH(bool, pregunta);
    QFETCH(bool, cierra);

    for (const QChar paso : pasos) {
        if (paso == u'A')
            anadirLinea();
        else if (paso == u'N')
            anadirLinea(QStringLiteral("PA\u00A092538"));
        else if (paso == u'C')
            copiarConDobleClic();
        else if (paso == u'K' || paso == u'P')
            copiarConTeclas(paso == u'K');
        else
            QGuiApplication::clipboard()->setText(QStringLiteral("otra cosa"));
    }
    const QString memo = ventana->memo()->toPlainText();
    if (pregunta)
        responder(boton);

    QCOMPARE(ventana->form->close(), cierra);
    QCOMPARE(preguntas->cajas().size(), pregunta ? 1 : 0);
    if (pregunta) {
        const VigiaCajas::Caja &caja = preguntas->cajas().front();
        QCOMPARE(caja.icono, QMessageBox::Question);
        QCOMPARE(caja.titulo + u'|' + caja.texto,
                 QStringLiteral("tst_cierre|El pedido tiene líneas que no se han copiado al "
                                "portapapeles.\nSi cierra ahora, se perderán."));
        QCOMPARE(caja.porDefecto, QStringLiteral("Volver al pedido"));
    }
    QCOMPARE(ventana->form->isVisible(), !cierra);
    if (!cierra) {
        // Back to the order as it was, ready to type a reference.
        QCOMPARE(ventana->memo()->toPlainText(), memo);
        QTRY_COMPARE(QApplication::focusWidget(), ventana->referencia());
    }
}

// Asks the window manager to close the window, as its close button and the
// taskbar do: the manager sends the window its close request.
void TestCierre::pedirCierreAlGestor() const
{
    const QString ventanaX = QString::number(ventana->form->winId());
    QCOMPARE(QProcess::execute(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), ventanaX}), 0);
}

void TestCierre::cierreDelGestorPreguntaYVuelve()
{
    anadirLinea();
    responder(QStringLiteral("Volver al pedido"));
    pedirCierreAlGestor();

    QTRY_COMPARE_WITH_TIMEOUT(preguntas->cajas().size(), 1, 15000);
    QTest::qWait(200);
    QVERIFY(ventana->form->isVisible());
    QCOMPARE(ventana->memo()->blockCount(), 1);

    responder(QStringLiteral("Cerrar sin copiar"));
    pedirCierreAlGestor();
    QTRY_VERIFY_WITH_TIMEOUT(!ventana->form->isVisible(), 15000);
    QCOMPARE(preguntas->cajas().size(), 2);
}

VENTANA_TEST_MAIN(TestCierre)
#include "tst_cierre.moc"

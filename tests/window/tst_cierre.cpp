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
    // Answers the next question box with the button of that caption, or the
    // key Escape or Enter, and records what the box showed.
    void responder(const QString &boton);
    void anadirLinea() const;
    void copiarConDobleClic() const;
    void copiarConTeclas(bool todo) const;
    void pedirCierreAlGestor() const;

    std::unique_ptr<VentanaPrueba> ventana;
    QTimer respuesta;
    QStringList preguntas;
    QString botonPorDefecto;
};

void TestCierre::init()
{
    preguntas.clear();
    botonPorDefecto.clear();
    ventana = std::make_unique<VentanaPrueba>();
}

void TestCierre::cleanup()
{
    respuesta.stop();
    respuesta.disconnect();
    cerrarVentana(ventana);
}

void TestCierre::responder(const QString &boton)
{
    respuesta.disconnect();
    respuesta.setInterval(10);
    connect(&respuesta, &QTimer::timeout, this, [this, boton] {
        auto *caja = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (caja == nullptr || caja->icon() != QMessageBox::Question)
            return;
        respuesta.stop();
        preguntas << caja->windowTitle() + u'|' + caja->text();
        botonPorDefecto = caja->defaultButton() ? caja->defaultButton()->text() : QString();
        if (boton == u"Escape" || boton == u"Enter") {
            QTest::keyClick(caja, boton == u"Escape" ? Qt::Key_Escape : Qt::Key_Return);
            return;
        }
        for (QAbstractButton *b : caja->buttons()) {
            if (b->text() == boton)
                b->click();
        }
    });
    respuesta.start();
}

// Shows the first pump and orders one of it.
void TestCierre::anadirLinea() const
{
    VentanaPrueba::pegar(ventana->referencia(), QString::fromUtf8(BombasIncorporadas[0].codigo));
    ventana->pulsar("Button1");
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
    // Steps: A adds a line, C copies the order with a double click, K with
    // Ctrl+C, P copies part of it with Ctrl+C, O copies something else from
    // the program afterwards.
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
        else if (paso == u'C')
            copiarConDobleClic();
        else if (paso == u'K' || paso == u'P')
            copiarConTeclas(paso == u'K');
        else
            QGuiApplication::clipboard()->setText(QStringLiteral("otra cosa"));
    }
    const QString memo = ventana->memo()->toPlainText();
    responder(boton);

    QCOMPARE(ventana->form->close(), cierra);
    QCOMPARE(preguntas.size(), pregunta ? 1 : 0);
    if (pregunta) {
        QCOMPARE(preguntas.front(), QStringLiteral("tst_cierre|El pedido tiene líneas que no se han copiado al "
                                                   "portapapeles.\nSi cierra ahora, se perderán."));
        QCOMPARE(botonPorDefecto, QStringLiteral("Volver al pedido"));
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

    QTRY_COMPARE_WITH_TIMEOUT(preguntas.size(), 1, 15000);
    QTest::qWait(200);
    QVERIFY(ventana->form->isVisible());
    QCOMPARE(ventana->memo()->blockCount(), 1);

    responder(QStringLiteral("Cerrar sin copiar"));
    pedirCierreAlGestor();
    QTRY_VERIFY_WITH_TIMEOUT(!ventana->form->isVisible(), 15000);
    QCOMPARE(preguntas.size(), 2);
}

VENTANA_TEST_MAIN(TestCierre)
#include "tst_cierre.moc"

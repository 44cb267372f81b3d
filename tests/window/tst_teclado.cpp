#include "RetenTeclas.h"
#include "UsuarioX11.h"
#include "VentanaPrueba.h"
#include "VigiaCajas.h"

#include "platform/FloatText.h"

#include <QClipboard>
#include <QSignalSpy>

#include <memory>

// The window worked from the keyboard alone, on a real X server with a window
// manager, with the keys a clerk presses: references typed or pasted the way
// they are printed, Enter to search and to add, the key to the quantity, the
// key that copies the order, and the number pad's decimal key.
class TestTeclado : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void referenciaComoSeEscribe_data();
    void referenciaComoSeEscribe();
    void faltaUnDigito();
    void introEnMarca_data();
    void introEnMarca();
    void teclaCantidad();
    void introEnCantidad_data();
    void introEnCantidad();
    void teclaReferencia_data();
    void teclaReferencia();
    void copiarConTeclas_data();
    void copiarConTeclas();
    void decimalDelTecladoNumerico_data();
    void decimalDelTecladoNumerico();
    void teclasEnOrden_data();
    void teclasEnOrden();
    void pedidoDesdeElTeclado_data();
    void pedidoDesdeElTeclado();
    void quitarLineas_data();
    void quitarLineas();

private:
    // Puts the focus into the reference box, emptied, as the window leaves it.
    void entrarEnReferencia() const;
    // Puts the focus on the control of that name.
    void enfocar(const QString &nombre) const;
    // Keys held that long (in ms) before the window gets them, as a screen
    // reader's bridge holds them; none when 0.
    [[nodiscard]] std::unique_ptr<RetenTeclas> retenerTeclas(int retencion);
    [[nodiscard]] QWidget *control(const char *nombre) const { return ventana->control(nombre); }

    std::unique_ptr<VentanaPrueba> ventana;
    std::unique_ptr<UsuarioX11> usuario;
};

void TestTeclado::init()
{
    usuario = std::make_unique<UsuarioX11>();
    ventana = std::make_unique<VentanaPrueba>();
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QTRY_COMPARE(QApplication::focusWidget(), ventana->referencia());
}

void TestTeclado::cleanup()
{
    cerrarVentana(ventana);
}

void TestTeclado::entrarEnReferencia() const
{
    QTRY_COMPARE(QApplication::focusWidget(), ventana->referencia());
    ventana->referencia()->lineEdit()->selectAll();
    QVERIFY(usuario->teclas(QStringLiteral("BackSpace")));
    QVERIFY(ventana->referencia()->currentText().isEmpty());
}

void TestTeclado::enfocar(const QString &nombre) const
{
    QWidget *foco = nombre == u"EReferencia" ? ventana->referencia() : control(nombre.toLatin1());
    foco->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), foco);
}

std::unique_ptr<RetenTeclas> TestTeclado::retenerTeclas(int retencion)
{
    // The bridge watches the keys before the user's input counts them.
    usuario.reset();
    auto reten = retencion > 0 ? std::make_unique<RetenTeclas>(retencion) : nullptr;
    usuario = std::make_unique<UsuarioX11>();
    return reten;
}

void TestTeclado::referenciaComoSeEscribe_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("pegado"); // pasted with Ctrl+V, or typed key by key
    QTest::addColumn<QString>("tecla");
    QTest::addColumn<QString>("enCaja"); // the box's text after the search
    QTest::addColumn<QString>("codigo");

    QTest::newRow("blanks inside, Return") << "030 121 055 s" << false << "Return" << "030121055S" << "E131";
    QTest::newRow("dashes added, Return") << "1s7g-8591-c9rbs" << false << "Return" << "1S7G8591C9RBS" << "B305";
    QTest::newRow("dash left out, keypad Enter") << "1610009172" << false << "KP_Enter" << "16100-09172" << "H601";
    QTest::newRow("read out in groups, Tab") << "77 01 829 220" << false << "Tab" << "7701829220" << "D415-1";
    QTest::newRow("dot, Return") << "1201.k4" << false << "Return" << "1201K4" << "H601";
    QTest::newRow("blank after the prefix, Return") << "vkpc 44680" << false << "Return" << "VKPC44680" << "E131";
    QTest::newRow("pasted in lower case, Return") << "wp5071" << true << "Return" << "WP5071" << "E131";
    QTest::newRow("pasted with a tab, Return") << "wp5071\t" << true << "Return" << "WP5071" << "E131";
    QTest::newRow("pasted with a line break, Return") << "vkpc 44680\r\n" << true << "Return" << "VKPC44680" << "E131";
    QTest::newRow("slash row with a blank, Return") << "pa1404 8337" << false << "Return" << "PA1404/8337" << "E104";
    // As written in the table: the exact lookup, the last row deciding.
    QTest::newRow("exact, Return") << "1740006j32" << false << "Return" << "1740006J32" << "K801";
    QTest::newRow("exact with hyphen, Tab") << "17400-06j32" << false << "Tab" << "17400-06J32" << "J715";
}

// However the clerk writes a reference of the table, it is found, and the box
// then shows it as the catalogue writes it. Enter leaves the box ready for the
// next reference: the focus stays and the text is selected.
void TestTeclado::referenciaComoSeEscribe()
{
    QFETCH(QString, texto);
    QFETCH(bool, pegado);
    QFETCH(QString, tecla);
    QFETCH(QString, enCaja);
    QFETCH(QString, codigo);

    entrarEnReferencia();
    if (pegado) {
        QGuiApplication::clipboard()->setText(texto);
        QVERIFY(usuario->teclas(QStringLiteral("ctrl+v")));
    } else {
        QVERIFY(usuario->escribir(texto));
    }
    VigiaCajas cajas;
    QVERIFY(usuario->teclas(tecla));

    QTRY_COMPARE(ventana->texto("EKVR"), codigo);
    QCOMPARE(ventana->referencia()->currentText(), enCaja);
    QCOMPARE(ventana->seleccionada(), codigo);
    QVERIFY(cajas.cajas().isEmpty());
    if (tecla == u"Tab") {
        QCOMPARE(QApplication::focusWidget(), control("EDolz"));
        return;
    }
    QCOMPARE(QApplication::focusWidget(), ventana->referencia());
    QCOMPARE(ventana->referencia()->lineEdit()->selectedText(), enCaja);
    // The next reference replaces it.
    QVERIFY(usuario->escribir(QStringLiteral("e104")));
    QCOMPARE(ventana->referencia()->currentText(), QStringLiteral("E104"));
}

// A reference one digit short is not found; the message offers the closest
// ones, and the clerk is back in the box to correct it.
void TestTeclado::faltaUnDigito()
{
    entrarEnReferencia();
    QVERIFY(usuario->escribir(QStringLiteral("03012105s")));
    VigiaCajas cajas;
    QVERIFY(usuario->teclas(QStringLiteral("Return")));

    QTRY_COMPARE(cajas.cajas().size(), 1);
    QCOMPARE(cajas.cajas().front().texto, QStringLiteral("No se encuentra la referencia 03012105S\r\n"
                                                         " Pruebe con otra referencia \r\n"
                                                         "¿Quizás: 030121055S, 030121089, 030121053F?"));
    ventana->verificarSinBomba();
    QTRY_COMPARE(QApplication::focusWidget(), ventana->referencia());
    QCOMPARE(ventana->referencia()->lineEdit()->selectedText(), QStringLiteral("03012105S"));
}

void TestTeclado::introEnMarca_data()
{
    QTest::addColumn<QString>("marca"); // typed as the box offers it
    QTest::addColumn<QString>("enCatalogo"); // as the pumps' applications write it
    QTest::newRow("a make the catalogue calls otherwise") << "volkswagen" << "VW";
    QTest::newRow("a make of several pumps") << "ford" << "Ford";
    QTest::newRow("a make of no pump") << "bmw" << "BMW";
}

// Enter in the make box lists the make's pumps, as "Ver Piezas esta Marca"
// does, and the list keeps them: it takes the focus with its first pump
// shown, and the arrows show each pump in turn. A make of no pump leaves
// the clerk in the box, its text selected, to type another.
void TestTeclado::introEnMarca()
{
    QFETCH(QString, marca);
    QFETCH(QString, enCatalogo);

    VentanaPrueba::pegar(ventana->referencia(), QString());
    ventana->marca()->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), ventana->marca());
    QSignalSpy clics(ventana->control<QPushButton>("Button2"), &QAbstractButton::clicked);
    QVERIFY(usuario->escribir(marca));
    QVERIFY(usuario->teclas(QStringLiteral("Return")));

    QCOMPARE(clics.size(), 1);
    QStringList bombas;
    for (const BombaConst &b : BombasIncorporadas) {
        if (QString::fromUtf8(b.aplicaciones).split(QStringLiteral(", ")).contains(enCatalogo))
            bombas << QString::fromUtf8(b.codigo);
    }
    if (bombas.isEmpty()) {
        QCOMPARE(ventana->entradas(), QStringList{QStringLiteral("No se encuentran")});
        QCOMPARE(QApplication::focusWidget(), ventana->marca());
        QCOMPARE(ventana->marca()->lineEdit()->selectedText(), marca.toUpper());
        return;
    }
    QCOMPARE(ventana->entradas(), bombas);
    QTRY_COMPARE(QApplication::focusWidget(), ventana->lista());
    QCOMPARE(ventana->seleccionada(), bombas.front());
    QCOMPARE(ventana->texto("EKVR"), bombas.front());
    for (int i = 1; i < bombas.size(); ++i) {
        QVERIFY(usuario->teclas(QStringLiteral("Down")));
        QCOMPARE(ventana->seleccionada(), bombas[i]);
        QCOMPARE(ventana->texto("EKVR"), bombas[i]);
    }
    QVERIFY(usuario->teclas(QStringLiteral("Up")));
    QCOMPARE(ventana->texto("EKVR"), bombas.size() > 1 ? bombas[bombas.size() - 2] : bombas.front());
    // The list was never left for a search.
    QCOMPARE(ventana->entradas(), bombas);
}

// One key takes the clerk from the reference to the quantity, searching on
// the way out of the box; the quantity's tooltip tells the key.
void TestTeclado::teclaCantidad()
{
    entrarEnReferencia();
    QVERIFY(usuario->escribir(QStringLiteral("e104")));
    QVERIFY(usuario->teclas(QStringLiteral("alt+c")));

    QTRY_COMPARE(QApplication::focusWidget(), control("ECantidad"));
    QCOMPARE(ventana->texto("EKVR"), QStringLiteral("E104"));
    const QString tecla = QKeySequence(Qt::ALT | Qt::Key_C).toString(QKeySequence::NativeText);
    QVERIFY2(control("ECantidad")->toolTip().contains(tecla), qPrintable(control("ECantidad")->toolTip()));
    QCOMPARE(control("ECantidad")->accessibleDescription(), control("ECantidad")->toolTip());
    QVERIFY(usuario->escribir(QStringLiteral("3")));
    QCOMPARE(ventana->texto("ECantidad"), QStringLiteral("3"));
}

void TestTeclado::introEnCantidad_data()
{
    QTest::addColumn<QString>("tecla");
    QTest::newRow("Return") << "Return";
    QTest::newRow("keypad Enter") << "KP_Enter";
}

// Enter in the quantity adds the line, as "Añadir al Pedido" does.
void TestTeclado::introEnCantidad()
{
    QFETCH(QString, tecla);

    entrarEnReferencia();
    QVERIFY(usuario->escribir(QStringLiteral("E104")));
    QVERIFY(usuario->teclas(QStringLiteral("alt+c")));
    QTRY_COMPARE(QApplication::focusWidget(), control("ECantidad"));
    QVERIFY(usuario->escribir(QStringLiteral("2")));
    QSignalSpy clics(ventana->control<QPushButton>("Button3"), &QAbstractButton::clicked);
    QVERIFY(usuario->teclas(tecla));

    QCOMPARE(clics.size(), 1);
    const QString importe = platform::FloatToStr(bombaIncorporada(QStringLiteral("E104")).coste * 2, u',');
    QCOMPARE(ventana->memo()->toPlainText(), QStringLiteral("E104=E104= 2 = ") + importe);
    QCOMPARE(ventana->texto("ETotalPedido"), importe);
    // Back in the reference box, ready for the next reference.
    QCOMPARE(QApplication::focusWidget(), ventana->referencia());
    QCOMPARE(ventana->referencia()->lineEdit()->selectedText(), QStringLiteral("E104"));
    // A click on the button leaves the focus where it was.
    control("ECantidad")->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), control("ECantidad"));
    QVERIFY(usuario->clic(control("Button3")));
    QTRY_COMPARE(ventana->memo()->toPlainText().count(u'\n'), 1);
    QCOMPARE(QApplication::focusWidget(), control("Button3"));
}

void TestTeclado::teclaReferencia_data()
{
    copiarConTeclas_data();
    QTest::newRow("from a button") << "Button3";
}

// One key takes the clerk back to the reference box from anywhere in the
// window, its text selected, so the next reference replaces it; the box's
// tooltip and description tell the key.
void TestTeclado::teclaReferencia()
{
    QFETCH(QString, desde);

    VentanaPrueba::pegar(ventana->referencia(), QStringLiteral("E104"));
    ventana->pulsar("Button1");
    enfocar(desde);
    ventana->referencia()->lineEdit()->deselect();
    QVERIFY(usuario->teclas(QStringLiteral("alt+r")));

    QTRY_COMPARE(QApplication::focusWidget(), ventana->referencia());
    QCOMPARE(ventana->referencia()->lineEdit()->selectedText(), QStringLiteral("E104"));
    const QString tecla = QKeySequence(Qt::ALT | Qt::Key_R).toString(QKeySequence::NativeText);
    QVERIFY2(ventana->referencia()->toolTip().contains(tecla), qPrintable(ventana->referencia()->toolTip()));
    QCOMPARE(ventana->referencia()->accessibleDescription(), ventana->referencia()->toolTip());
    QVERIFY(usuario->escribir(QStringLiteral("e117")));
    QCOMPARE(ventana->referencia()->currentText(), QStringLiteral("E117"));
}

void TestTeclado::copiarConTeclas_data()
{
    QTest::addColumn<QString>("desde"); // the control with the focus
    QTest::newRow("from the reference box") << "EReferencia";
    QTest::newRow("from the quantity") << "ECantidad";
    QTest::newRow("from the pump list") << "ListBoxBombas";
    QTest::newRow("from the memo") << "Memo1";
}

// Ctrl+Shift+C copies the whole order from anywhere in the window, as the
// double click does, and the order then counts as copied: closing asks nothing.
void TestTeclado::copiarConTeclas()
{
    QFETCH(QString, desde);

    VentanaPrueba::pegar(ventana->referencia(), QStringLiteral("E104"));
    ventana->pulsar("Button1");
    ventana->pulsar("Button3");
    VentanaPrueba::pegar(ventana->referencia(), QStringLiteral("PA92538"));
    ventana->pulsar("Button1");
    ventana->pulsar("Button3");
    const QStringList lineas = ventana->memo()->toPlainText().split(u'\n');
    QCOMPARE(lineas.size(), 2);
    QGuiApplication::clipboard()->clear();
    enfocar(desde);
    const QString tecla = QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C).toString(QKeySequence::NativeText);
    QVERIFY2(ventana->memo()->toolTip().contains(tecla), qPrintable(ventana->memo()->toolTip()));

    VigiaCajas cajas;
    QVERIFY(usuario->teclas(QStringLiteral("ctrl+shift+c")));
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    QVERIFY(cajas.cajas().isEmpty());
    QVERIFY(ventana->form->close());
    QVERIFY(cajas.cajas().isEmpty());
}

void TestTeclado::decimalDelTecladoNumerico_data()
{
    QTest::addColumn<QChar>("separador");
    QTest::newRow("comma") << QChar(u',');
    QTest::newRow("point") << QChar(u'.');
}

// The number pad's decimal key types the separator in use, whatever the
// layout gives it, so the amount is computed and no conversion error shows.
void TestTeclado::decimalDelTecladoNumerico()
{
    QFETCH(QChar, separador);
    const SeparadorPrueba separadorUsado(separador);

    VentanaPrueba::pegar(ventana->referencia(), QStringLiteral("E104"));
    ventana->pulsar("Button1");
    QWidget *cantidad = control("ECantidad");
    cantidad->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), cantidad);
    VigiaCajas cajas;
    QVERIFY(usuario->escribir(QStringLiteral("2")));
    QVERIFY(usuario->teclas(QStringLiteral("KP_Decimal")));
    QVERIFY(usuario->escribir(QStringLiteral("5")));

    QCOMPARE(ventana->texto("ECantidad"), QStringLiteral("2") + separador + QStringLiteral("5"));
    QCOMPARE(ventana->texto("EImporte"),
             platform::FloatToStr(bombaIncorporada(QStringLiteral("E104")).coste * 2.5L, separador));
    QVERIFY(cajas.cajas().isEmpty());
}

void TestTeclado::teclasEnOrden_data()
{
    QTest::addColumn<int>("retencion"); // how long each key is held before the window gets it, in ms
    QTest::newRow("keys as they come") << 0;
    QTest::newRow("held as by a screen reader") << 150;
    QTest::newRow("held as by a screen reader on a loaded machine") << 400;
}

// The window's own keys act in the order they were typed, also when each
// key reaches the window late, as a screen reader's bridge hands keys on:
// the search runs on the whole reference, the line is added with the
// quantity typed, and the copy holds that line.
void TestTeclado::teclasEnOrden()
{
    QFETCH(int, retencion);

    entrarEnReferencia();
    QGuiApplication::clipboard()->clear();
    const std::unique_ptr<RetenTeclas> reten = retenerTeclas(retencion);
    VigiaCajas cajas;

    // Each key is sent once the program has it, not once the window has
    // handled it: the clerk types on.
    QVERIFY(usuario->escribir(QStringLiteral("e117")));
    QVERIFY(usuario->teclas(QStringLiteral("alt+c")));
    QVERIFY(usuario->escribir(QStringLiteral("5")));
    QVERIFY(usuario->teclas(QStringLiteral("Return")));
    QVERIFY(usuario->teclas(QStringLiteral("ctrl+shift+c")));
    if (reten) {
        QVERIFY(reten->retenidas() > 0);
        QTRY_VERIFY(reten->vacia());
    }

    const QString linea = QStringLiteral("E117=E117= 5 = ")
                          + platform::FloatToStr(bombaIncorporada(QStringLiteral("E117")).coste * 5,
                                                 ventana->form->separadorDecimal());
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), linea + QStringLiteral("\r\n"));
    QCOMPARE(ventana->memo()->toPlainText(), linea);
    QVERIFY(cajas.cajas().isEmpty());
}

void TestTeclado::pedidoDesdeElTeclado_data()
{
    teclasEnOrden_data();
}

// A ten-line order from the keyboard alone, the clerk typing on without
// waiting for the window: for each line the reference, Enter, Alt+C, the
// quantity and Enter, and no other key; then Ctrl+Shift+C copies the whole
// order. Every line has its own pump, quantity and amount, and the total is
// the lines' amounts added in order.
void TestTeclado::pedidoDesdeElTeclado()
{
    QFETCH(int, retencion);

    entrarEnReferencia();
    QGuiApplication::clipboard()->clear();
    const std::unique_ptr<RetenTeclas> reten = retenerTeclas(retencion);
    VigiaCajas cajas;

    const QChar separador = ventana->form->separadorDecimal();
    QStringList lineas;
    long double total = 0;
    int teclas = 0;
    // Pumps from all over the catalogue, typed in lower case as clerks do.
    for (int i = 0; i < 10; ++i) {
        const BombaConst &bomba = BombasIncorporadas[std::size_t(i) * (NumBombas / 10)];
        const QString codigo = QString::fromUtf8(bomba.codigo);
        const QString cantidad = QString::number(i + 1);
        QVERIFY(usuario->escribir(codigo.toLower()));
        QVERIFY(usuario->teclas(QStringLiteral("Return")));
        QVERIFY(usuario->teclas(QStringLiteral("alt+c")));
        QVERIFY(usuario->escribir(cantidad));
        QVERIFY(usuario->teclas(QStringLiteral("Return")));
        teclas += int(codigo.size() + cantidad.size()) + 3;
        const long double importe = bomba.coste * (i + 1);
        total += platform::ReadNumber(platform::FloatToStr(importe, separador), separador);
        lineas << QStringLiteral("%1=%1= %2 = %3").arg(codigo, cantidad, platform::FloatToStr(importe, separador));
    }
    QVERIFY(usuario->teclas(QStringLiteral("ctrl+shift+c")));
    if (reten) {
        QTRY_VERIFY(reten->vacia());
        // Each key pressed and released, Alt and Control and Shift included.
        QCOMPARE(reten->retenidas(), 2 * (teclas + 10 + 3));
    }

    QTRY_COMPARE(QGuiApplication::clipboard()->text(), lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    QCOMPARE(ventana->memo()->toPlainText(), lineas.join(u'\n'));
    QCOMPARE(ventana->texto("ETotalPedido"), platform::FloatToStr(total, separador));
    QCOMPARE(QApplication::focusWidget(), ventana->referencia());
    QVERIFY(cajas.cajas().isEmpty());
}

void TestTeclado::quitarLineas_data()
{
    QTest::addColumn<QString>("desde"); // the control with the focus
    QTest::addColumn<QStringList>("teclas"); // pressed in turn
    QTest::addColumn<QList<int>>("quedan"); // the lines left, of the four added

    QTest::newRow("Ctrl+Z from the reference box") << "EReferencia" << QStringList{"ctrl+z"} << QList<int>{0, 1, 2};
    QTest::newRow("Ctrl+Z twice from the quantity") << "ECantidad" << QStringList{"ctrl+z", "ctrl+z"}
                                                    << QList<int>{0, 1};
    QTest::newRow("Ctrl+Z from the pump list") << "ListBoxBombas" << QStringList{"ctrl+z"} << QList<int>{0, 1, 2};
    QTest::newRow("Delete on the memo's second line") << "Memo1" << QStringList{"ctrl+Home", "Down", "Delete"}
                                                      << QList<int>{0, 2, 3};
    QTest::newRow("Delete on the first, then on what took its place")
        << "Memo1" << QStringList{"ctrl+Home", "Delete", "Delete"} << QList<int>{2, 3};
    QTest::newRow("Delete on the last line") << "Memo1" << QStringList{"ctrl+End", "Delete"} << QList<int>{0, 1, 2};
    QTest::newRow("Delete with two lines selected") << "Memo1" << QStringList{"ctrl+Home", "shift+Down", "Delete"}
                                                    << QList<int>{0, 1, 2, 3};
    QTest::newRow("Delete in the reference box deletes text") << "EReferencia" << QStringList{"Home", "Delete"}
                                                              << QList<int>{0, 1, 2, 3};
    QTest::newRow("every line and once more") << "Memo1" << QStringList{"ctrl+z", "ctrl+z", "ctrl+z", "ctrl+z", "ctrl+z"}
                                              << QList<int>{};
}

// A wrong line taken back from the keyboard: the memo, the total (the
// remaining lines' amounts added in order) and the copy hold the remaining
// lines, and the order is not copied until it is copied again.
void TestTeclado::quitarLineas()
{
    QFETCH(QString, desde);
    QFETCH(QStringList, teclas);
    QFETCH(QList<int>, quedan);

    const QStringList referencias = {"E104", "PA92538", "E117", "E131-1"};
    QStringList lineas;
    for (int i = 0; i < referencias.size(); ++i) {
        VentanaPrueba::pegar(ventana->referencia(), referencias[i]);
        ventana->pulsar("Button1");
        qobject_cast<QLineEdit *>(control("ECantidad"))->setText(QString::number(i + 1));
        ventana->pulsar("Button3");
    }
    lineas = ventana->memo()->toPlainText().split(u'\n');
    QCOMPARE(lineas.size(), referencias.size());
    VentanaPrueba::pegar(ventana->referencia(), QStringLiteral("E104"));
    enfocar(desde);
    const QString tecla = QKeySequence(Qt::CTRL | Qt::Key_Z).toString(QKeySequence::NativeText);
    QVERIFY2(ventana->memo()->toolTip().contains(tecla), qPrintable(ventana->memo()->toolTip()));

    VigiaCajas cajas;
    for (const QString &t : std::as_const(teclas))
        QVERIFY(usuario->teclas(t));

    QStringList quedadas;
    long double total = 0;
    const QChar separador = ventana->form->separadorDecimal();
    for (const int i : std::as_const(quedan)) {
        quedadas << lineas[i];
        total = platform::ReadNumber(lineas[i].section(QStringLiteral(" = "), -1), separador) + total;
    }
    QCOMPARE(ventana->memo()->toPlainText(), quedadas.join(u'\n'));
    QCOMPARE(ventana->texto("ETotalPedido"), platform::FloatToStr(total, separador));
    QVERIFY(ventana->form->totalPedido() == total);
    if (desde == u"EReferencia" && teclas.contains(u"Delete"))
        QCOMPARE(ventana->referencia()->currentText(), QStringLiteral("104"));
    QGuiApplication::clipboard()->clear();
    QVERIFY(usuario->teclas(QStringLiteral("ctrl+shift+c")));
    if (!quedadas.isEmpty())
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), quedadas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    QVERIFY(cajas.cajas().isEmpty());
    // Copied whole, or nothing left: closing asks nothing.
    QVERIFY(ventana->form->close());
    QVERIFY(cajas.cajas().isEmpty());
}

VENTANA_TEST_MAIN(TestTeclado)
#include "tst_teclado.moc"

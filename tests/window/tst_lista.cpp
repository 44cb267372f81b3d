/*
 * Drives the pump list of the real window and checks what it lists, selects, shows in the fields
 * and asks the web pane to load. Qt runs init before and cleanup after each data row, so every
 * case starts from a fresh window. Most cases work on a doctored catalogue whose records have
 * known makes and odd codes; one swaps in a window on the built-in catalogue. A case lists a make,
 * sometimes clicks an entry, then compares the entries and fields, or counts navigations with a
 * signal spy.
 */
#include "VentanaPrueba.h"

#include "NavegadorWeb.h"

#include <QSignalSpy>

// The pump list: listing by make, the selection rule, the click behaviour and
// the product page it asks for.
class TestLista : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { cerrarVentana(ventana); }

    void filtroMarca_data();
    void filtroMarca();
    void todasConCatalogoIncorporado_data();
    void todasConCatalogoIncorporado();
    void reglaSeleccion();
    void pulsarNoSeEncuentran();
    void paginaSegunLongitud_data();
    void paginaSegunLongitud();
    void teclado();
    void alturaDeEntradas();

private:
    // A catalogue whose applications and codes the cases below rely on.
    static const ContenidoBombas &fixture();
    // Record numbers count from 1, list rows from 0: registro 4 is fixture()[3]. The text is not
    // trimmed, so record 23 gives " Q123 " with its blanks, just as the list shows it.
    [[nodiscard]] static QString codigo(int registro) { return QString::fromUtf8(fixture()[registro - 1].codigo); }
    [[nodiscard]] static QString dolz(int registro) { return QString::fromUtf8(fixture()[registro - 1].refDolz); }
    void listarMarca(const QString &marca) const;
    [[nodiscard]] NavegadorWeb *navegador() const { return ventana->control<NavegadorWeb>("WebBrowser1"); }

    std::unique_ptr<VentanaPrueba> ventana;
};

const ContenidoBombas &TestLista::fixture()
{
    // Built on the first call and kept for the whole run, so the address handed to each window
    // stays valid. It is a changed copy; BombasIncorporadas itself is left as it was for the cases
    // that read it.
    static const ContenidoBombas contenido = [] {
        ContenidoBombas c = BombasIncorporadas;
        // Every record first gets one make that none of the filter rows matches. Only the five
        // records set next can then turn up in a filtered list.
        for (BombaConst &b : c)
            b.aplicaciones = "Volvo";
        c[0].aplicaciones = "Audi, Seat, Skoda, VW";
        c[1].aplicaciones = "Ford, Mazda";
        c[2].aplicaciones = "Ford";
        c[3].aplicaciones = "Seat";
        c[4].aplicaciones = "Volkswagen";
        // Odd codes: too short, too long, blanks around, characters that mean
        // something in an address, and a code listed twice.
        c[20].codigo = "X12";
        c[21].codigo = "X123456";
        c[22].codigo = " Q123 ";
        c[23].codigo = "A/?#";
        c[24].codigo = "AB123-";
        c[26].codigo = c[25].codigo;
        return c;
    }();
    return contenido;
}

void TestLista::init()
{
    ventana = std::make_unique<VentanaPrueba>(&fixture());
    // Empty the reference box first, so leaving it searches nothing.
    VentanaPrueba::pegar(ventana->referencia(), QString());
}

// Enters the make and presses the list button. The callers read the entries straight afterwards
// without waiting, so the list has to be filled by the time the press returns.
void TestLista::listarMarca(const QString &marca) const
{
    VentanaPrueba::pegar(ventana->marca(), marca);
    ventana->pulsar("Button2");
}

void TestLista::filtroMarca_data()
{
    QTest::addColumn<QString>("marca");
    QTest::addColumn<QList<int>>("registros"); // empty: "No se encuentran"

    QList<int> todos;
    // A code used twice is listed once, at its first record, so the full list is one entry shorter
    // than the catalogue.
    for (int i = 1; i <= NumBombas; ++i) {
        if (i != 27) // shares its code with record 26
            todos << i;
    }
    QTest::newRow("Todas") << "Todas" << todos;
    // Only the exact spelling "Todas" lists everything. Any other casing is looked up as a make
    // and finds nothing, although makes themselves match in any case.
    QTest::newRow("TODAS") << "TODAS" << QList<int>{};
    QTest::newRow("todas") << "todas" << QList<int>{};
    QTest::newRow("Seat") << "Seat" << QList<int>{1, 4};
    QTest::newRow("SEAT") << "SEAT" << QList<int>{1, 4};
    QTest::newRow("seat") << "seat" << QList<int>{1, 4};
    // The box offers "Volkswagen" where catalogues write "VW": each finds both.
    QTest::newRow("Volkswagen") << "Volkswagen" << QList<int>{1, 5};
    QTest::newRow("VOLKSWAGEN typed") << "VOLKSWAGEN" << QList<int>{1, 5};
    QTest::newRow("VW") << "VW" << QList<int>{1, 5};
    // Only the full name is paired with "VW". A part of it is plain text to search for, so record
    // 1, which says "VW", stays out.
    QTest::newRow("part of Volkswagen") << "Volks" << QList<int>{5};
    QTest::newRow("BMW") << "BMW" << QList<int>{};
    // The applications are searched as one string, not make by make: "D, M" matches inside "Ford,
    // Mazda". For the same reason a single blank finds records 1 and 2, the only ones with a
    // separator, while empty text finds none.
    QTest::newRow("across the separator") << "D, M" << QList<int>{2};
    QTest::newRow("one letter") << "a" << QList<int>{1, 2, 4, 5};
    QTest::newRow("empty") << "" << QList<int>{};
    QTest::newRow("blank") << " " << QList<int>{1, 2};
}

void TestLista::filtroMarca()
{
    QFETCH(QString, marca);
    QFETCH(QList<int>, registros);

    listarMarca(marca);

    QStringList esperadas;
    for (int registro : registros)
        esperadas << codigo(registro);
    if (esperadas.isEmpty())
        esperadas << QStringLiteral("No se encuentran");
    QCOMPARE(ventana->entradas(), esperadas);
}

void TestLista::todasConCatalogoIncorporado_data()
{
    QTest::addColumn<QString>("marca");
    QTest::addColumn<bool>("encuentra");
    QTest::newRow("Todas") << "Todas" << true;
    QTest::newRow("VW") << "VW" << true;
    QTest::newRow("Volkswagen") << "Volkswagen" << true;
    QTest::newRow("Honda") << "Honda" << false;
    QTest::newRow("Toyota") << "Toyota" << false;
}

void TestLista::todasConCatalogoIncorporado()
{
    QFETCH(QString, marca);
    QFETCH(bool, encuentra);

    // Replaces the window from init with one on the built-in catalogue. The new window is made
    // before the old one is destroyed, so both exist for a moment.
    ventana = std::make_unique<VentanaPrueba>();
    listarMarca(marca);

    const QStringList entradas = ventana->entradas();
    if (!encuentra) {
        QCOMPARE(entradas, QStringList{QStringLiteral("No se encuentran")});
        return;
    }
    // The catalogue writes Volkswagen "VW".
    const QString enCatalogo = marca == u"Volkswagen" ? QStringLiteral("VW") : marca;
    QStringList esperadas;
    for (const BombaConst &b : BombasIncorporadas) {
        // Here a make must equal a whole item between separators, while the window also matches
        // parts. Codes are not merged either, so the comparison holds only while the built-in
        // codes are all different.
        if (marca == u"Todas" || QString::fromUtf8(b.aplicaciones).split(QStringLiteral(", ")).contains(enCatalogo))
            esperadas << QString::fromUtf8(b.codigo);
    }
    QVERIFY(!esperadas.isEmpty());
    QCOMPARE(entradas, esperadas);
    if (marca == u"Todas")
        QCOMPARE(entradas.size(), NumBombas);
}

void TestLista::reglaSeleccion()
{
    // The spy starts before the first listing, and its count runs on through the whole case: 1
    // after listing, 2 after the click, 3 after "Seat", and still 3 after "Ford".
    QSignalSpy paginas(navegador(), &NavegadorWeb::navegacionIniciada);

    // EDolz empty after the empty search: the first entry is selected and shown.
    listarMarca(QStringLiteral("Todas"));

    QCOMPARE(ventana->seleccionada(), codigo(1));
    QCOMPARE(ventana->texto("EKVR"), codigo(1));
    QCOMPARE(ventana->texto("EDolz"), dolz(1));
    QCOMPARE(paginas.size(), 1);

    // The shown pump is in the new list: it is selected and shown again.
    ventana->pulsarEntrada(3);
    QCOMPARE(ventana->texto("EKVR"), codigo(4));
    QCOMPARE(paginas.size(), 2);
    listarMarca(QStringLiteral("Seat"));
    QCOMPARE(ventana->entradas(), (QStringList{codigo(1), codigo(4)}));
    QCOMPARE(ventana->seleccionada(), codigo(4));
    QCOMPARE(paginas.size(), 3);
    QCOMPARE(paginas.last().front().toUrl(), QUrl(UrlPruebas + codigo(4) + QStringLiteral(".html")));

    // Not in the new list and EDolz set: nothing selected, fields and pane as they were.
    ventana->control<QLineEdit>("ECantidad")->setText(QStringLiteral("3"));
    listarMarca(QStringLiteral("Ford"));
    QCOMPARE(ventana->entradas(), (QStringList{codigo(2), codigo(3)}));
    QCOMPARE(ventana->seleccionada(), QString());
    QCOMPARE(ventana->texto("EKVR"), codigo(4));
    QCOMPARE(ventana->texto("EDolz"), dolz(4));
    QCOMPARE(ventana->texto("ECantidad"), QStringLiteral("3"));
    QCOMPARE(paginas.size(), 3);
}

void TestLista::pulsarNoSeEncuentran()
{
    listarMarca(QStringLiteral("Todas"));
    ventana->control<QLineEdit>("ECantidad")->setText(QStringLiteral("2"));
    // Created after the first listing, which itself asks for a page; only what the failed search
    // and the click cause is counted.
    QSignalSpy paginas(navegador(), &NavegadorWeb::navegacionIniciada);

    listarMarca(QStringLiteral("BMW"));
    ventana->pulsarEntrada(0);

    ventana->verificarSinBomba();
    // A failed check inside the helper returns only from the helper, so the case has to stop
    // itself here.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(paginas.size(), 0);
}

void TestLista::paginaSegunLongitud_data()
{
    QTest::addColumn<int>("registro");
    QTest::addColumn<QString>("pagina"); // empty: no page asked for

    // Codes of 4 to 6 characters, counted without outer blanks, have a page; 3 and 7 lie just
    // outside. Characters with a meaning in addresses must arrive percent-encoded, so "A/?#"
    // becomes "A%2F%3F%23".
    QTest::newRow("3 characters") << 21 << QString();
    QTest::newRow("7 characters") << 22 << QString();
    QTest::newRow("4 after trimming") << 23 << QStringLiteral("Q123.html");
    QTest::newRow("4 with address characters") << 24 << QStringLiteral("A%2F%3F%23.html");
    QTest::newRow("6 characters") << 25 << QStringLiteral("AB123-.html");
    QTest::newRow("5 characters") << 1 << codigo(1) + QStringLiteral(".html");
}

void TestLista::paginaSegunLongitud()
{
    QFETCH(int, registro);
    QFETCH(QString, pagina);

    listarMarca(QStringLiteral("Todas"));
    const int fila = int(ventana->entradas().indexOf(codigo(registro)));
    QVERIFY(fila >= 0);
    // Listing has already selected the first entry and asked for its page, so the spy and the
    // remembered address are taken after it. For record 1 the click lands on that selected entry
    // and must still ask once more.
    QSignalSpy paginas(navegador(), &NavegadorWeb::navegacionIniciada);
    const QUrl antes = navegador()->direccion();

    ventana->lista()->scrollToItem(ventana->lista()->item(fila));
    ventana->pulsarEntrada(fila);

    // The fields are filled even when the code's length gives no page.
    QCOMPARE(ventana->texto("EDolz"), dolz(registro));
    if (pagina.isEmpty()) {
        QCOMPARE(paginas.size(), 0);
        QCOMPARE(navegador()->direccion(), antes);
    } else {
        QCOMPARE(paginas.size(), 1);
        // Compared in encoded form, where "%2F" and a real slash stay different.
        QCOMPARE(navegador()->direccion().toEncoded(), (UrlPruebas + pagina).toLatin1());
    }
}

void TestLista::teclado()
{
    listarMarca(QStringLiteral("Todas"));
    ventana->pulsarEntrada(0);
    ventana->control<QLineEdit>("ECantidad")->setText(QStringLiteral("2"));

    QTest::keyClick(ventana->lista(), Qt::Key_Down);
    QCOMPARE(ventana->seleccionada(), codigo(2));
    QCOMPARE(ventana->texto("EKVR"), codigo(2));
    QVERIFY(ventana->texto("ECantidad").isEmpty());

    // A click on the entry already selected shows it again.
    ventana->control<QLineEdit>("ECantidad")->setText(QStringLiteral("2"));
    // Row 1 is already current after the key press, so the selection does not change; the cleared
    // quantity proves that the click itself shows the pump again.
    ventana->pulsarEntrada(1);
    QVERIFY(ventana->texto("ECantidad").isEmpty());
}

void TestLista::alturaDeEntradas()
{
    listarMarca(QStringLiteral("Todas"));
    // Heights are in pixels and taken from the first entry: 13 in the list, 16 in the drop-down
    // boxes, which are measured while open.
    QCOMPARE(ventana->lista()->visualItemRect(ventana->lista()->item(0)).height(), 13);
    for (QComboBox *caja : {ventana->referencia(), ventana->marca()}) {
        caja->showPopup();
        const QAbstractItemView *items = caja->view();
        QCOMPARE(items->visualRect(items->model()->index(0, 0)).height(), 16);
        caja->hidePopup();
    }
}

VENTANA_TEST_MAIN(TestLista)
#include "tst_lista.moc"

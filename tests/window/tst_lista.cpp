#include "VentanaPrueba.h"

#include "catalogue/MarcasCoche.h"
#include "window/browser/NavegadorWeb.h"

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
    [[nodiscard]] static QString codigo(int registro) { return QString::fromUtf8(fixture()[registro - 1].codigo); }
    [[nodiscard]] static QString dolz(int registro) { return QString::fromUtf8(fixture()[registro - 1].refDolz); }
    void listarMarca(const QString &marca) const;
    // The records for which equivalencias.csv holds a part number under the
    // make's name (its vans too), in record order, with the given ones.
    [[nodiscard]] static QList<int> conEquivalencias(const ContenidoBombas &contenido, const QString &marca,
                                                     QList<int> registros = {});
    [[nodiscard]] static QStringList codigos(const QList<int> &registros);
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

QList<int> TestLista::conEquivalencias(const ContenidoBombas &contenido, const QString &marca, QList<int> registros)
{
    const QString nombre = marca.toUpper() == u"VW" ? QStringLiteral("VOLKSWAGEN") : marca.toUpper();
    QSet<QString> codigosMarca;
    for (const EquivalenciaConst &e : EquivalenciasIncorporadas) {
        const QString deFila = QString::fromUtf8(e.marca);
        if (!nombre.isEmpty() && (deFila == nombre || deFila == nombre + QStringLiteral(" VAN")))
            codigosMarca.insert(QString::fromUtf8(e.codigo));
    }
    for (int i = 1; i <= NumBombas; ++i) {
        if (codigosMarca.contains(QString::fromUtf8(contenido[i - 1].codigo)) && !registros.contains(i))
            registros << i;
    }
    std::sort(registros.begin(), registros.end());
    return registros;
}

QStringList TestLista::codigos(const QList<int> &registros)
{
    QStringList lista;
    for (int registro : registros)
        lista << codigo(registro);
    return lista;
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
    for (int i = 1; i <= NumBombas; ++i) {
        if (i != 27) // shares its code with record 26
            todos << i;
    }
    QTest::newRow("Todas") << "Todas" << todos;
    // Typed, the word comes in capitals: it lists all as the entry does.
    QTest::newRow("TODAS") << "TODAS" << todos;
    QTest::newRow("todas") << "todas" << todos;
    QTest::newRow("Todas with blanks") << " Todas " << todos;
    QTest::newRow("part of Todas") << "Toda" << QList<int>{};
    QTest::newRow("Seat") << "Seat" << QList<int>{1, 4};
    QTest::newRow("SEAT") << "SEAT" << QList<int>{1, 4};
    QTest::newRow("seat") << "seat" << QList<int>{1, 4};
    // The box offers "Volkswagen" where catalogues write "VW": each finds both.
    QTest::newRow("Volkswagen") << "Volkswagen" << QList<int>{1, 5};
    QTest::newRow("VOLKSWAGEN typed") << "VOLKSWAGEN" << QList<int>{1, 5};
    QTest::newRow("VW") << "VW" << QList<int>{1, 5};
    QTest::newRow("part of Volkswagen") << "Volks" << QList<int>{5};
    QTest::newRow("BMW") << "BMW" << QList<int>{};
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

    // The make's own part numbers in the cross-reference table add the pumps
    // they stand for, whatever the applications say.
    QStringList esperadas = codigos(conEquivalencias(fixture(), marca, registros));
    esperadas.removeDuplicates(); // records 26 and 27 share a code
    if (esperadas.isEmpty())
        esperadas << QStringLiteral("No se encuentran");
    QCOMPARE(ventana->entradas(), esperadas);
}

// Every make of the box, the makers that only one source names among them,
// and every brand of the cross-reference table: the applications of
// bombas.csv and the rows of equivalencias.csv give the pumps.
void TestLista::todasConCatalogoIncorporado_data()
{
    QTest::addColumn<QString>("marca");
    QStringList marcas{QStringLiteral("Todas"), QStringLiteral("VW")};
    const VentanaPrueba caja;
    for (int i = 0; i < caja.marca()->count(); ++i)
        marcas << caja.marca()->itemText(i);
    for (const EquivalenciaConst &e : EquivalenciasIncorporadas)
        marcas << QString::fromUtf8(e.marca);
    marcas.removeDuplicates();
    for (const QString &marca : std::as_const(marcas))
        QTest::newRow(qPrintable(marca)) << marca;
}

void TestLista::todasConCatalogoIncorporado()
{
    QFETCH(QString, marca);

    ventana = std::make_unique<VentanaPrueba>();
    listarMarca(marca);

    // The applications name the make as the box has it; the catalogue
    // writes Volkswagen "VW".
    const QString enCatalogo = marca.toUpper() == u"VOLKSWAGEN" ? QStringLiteral("VW") : marca.toUpper();
    QList<int> registros;
    for (int i = 1; i <= NumBombas; ++i) {
        const QStringList aplicaciones =
            QString::fromUtf8(BombasIncorporadas[i - 1].aplicaciones).toUpper().split(QStringLiteral(", "));
        if (marca == u"Todas" || aplicaciones.contains(enCatalogo))
            registros << i;
    }
    // A car maker's rows add their pumps, its vans' too ("OPEL VAN" is
    // Opel); a pump maker's (DOLZ, AIRTEX...) none, as it is no car make.
    QString base = marca;
    if (base.toUpper().endsWith(QStringLiteral(" VAN")))
        base.chop(4);
    if (MarcasCoche.contains(base, Qt::CaseInsensitive) || OtrasMarcasCoche.contains(base, Qt::CaseInsensitive)
        || base.toUpper() == u"VW")
        registros = conEquivalencias(BombasIncorporadas, base, registros);
    QStringList esperadas;
    for (int registro : std::as_const(registros))
        esperadas << QString::fromUtf8(BombasIncorporadas[registro - 1].codigo);
    QCOMPARE(ventana->entradas(), esperadas.isEmpty() ? QStringList{QStringLiteral("No se encuentran")} : esperadas);
    if (marca == u"Todas")
        QCOMPARE(ventana->entradas().size(), NumBombas);
}

void TestLista::reglaSeleccion()
{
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
    QCOMPARE(ventana->entradas(), codigos(conEquivalencias(fixture(), QStringLiteral("Seat"), {1, 4})));
    QCOMPARE(ventana->seleccionada(), codigo(4));
    QCOMPARE(paginas.size(), 3);
    QCOMPARE(paginas.last().front().toUrl(), QUrl(UrlPruebas + codigo(4) + QStringLiteral(".html")));

    // Not in the new list and EDolz set: nothing selected, fields and pane as they were.
    ventana->control<QLineEdit>("ECantidad")->setText(QStringLiteral("3"));
    listarMarca(QStringLiteral("Ford"));
    QCOMPARE(ventana->entradas(), codigos(conEquivalencias(fixture(), QStringLiteral("Ford"), {2, 3})));
    QVERIFY(!ventana->entradas().contains(codigo(4)));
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

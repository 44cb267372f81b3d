#include "DiarioDejado.h"
#include "platform/Exceptions.h"
#include "platform/FloatText.h"
#include "order/Pedido.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {

// A line whose fields give the amount text as shown, read with that separator.
Pedido::Campos campos(const QString &referencia, const QString &importe, QChar separador = u',')
{
    return {referencia, QStringLiteral("K1"), QStringLiteral("1"), importe, separador};
}

// Amounts as the window shows them, each with the separator it was shown with.
using Importes = QList<QPair<QString, QChar>>;

QStringList textos(const QList<Pedido::Linea> &lineas)
{
    QStringList resultado;
    for (const Pedido::Linea &linea : lineas)
        resultado << linea.texto;
    return resultado;
}

} // namespace

// The order: its lines, the one total they add up to, whether it was copied,
// and its journal, always written before the order is shown.
class TestModeloPedido : public QObject
{
    Q_OBJECT

private slots:
    void linea_data();
    void linea();
    void total_data();
    void total();
    void importeQueNoSuma_data();
    void importeQueNoSuma();
    void copiado_data();
    void copiado();
    void restaurarDelMasAntiguo();
    void diarioAntesQueLaVista_data();
    void diarioAntesQueLaVista();
    void quitar_data();
    void quitar();
    void quitarConDiscoQueFalla();
    void guardadoSoloAlCambiar_data();
    void guardadoSoloAlCambiar();
};

void TestModeloPedido::linea_data()
{
    QTest::addColumn<QString>("referencia");
    QTest::addColumn<QString>("kvr");
    QTest::addColumn<QString>("cantidad");
    QTest::addColumn<QString>("importe");
    QTest::addColumn<QString>("linea");

    QTest::newRow("reference") << "R" << "K" << "2" << "25,4" << "R=K= 2 = 25,4";
    QTest::newRow("empty reference: the code twice") << "" << "K" << "2" << "25,4" << "K=K= 2 = 25,4";
    QTest::newRow("empty quantity") << "PA92538" << "E104" << "" << "0" << "PA92538=E104=  = 0";
    QTest::newRow("texts as they stand") << " r\tä€ " << "E131-1" << "3x " << "1E15" << " r\tä€ =E131-1= 3x  = 1E15";
    QTest::newRow("nothing shown") << "" << "" << "" << "" << "==  = ";
}

void TestModeloPedido::linea()
{
    QFETCH(QString, referencia);
    QFETCH(QString, kvr);
    QFETCH(QString, cantidad);
    QFETCH(QString, importe);
    QFETCH(QString, linea);

    const Pedido::Linea hecha = Pedido::lineaDe({referencia, kvr, cantidad, importe, u'.'});
    QCOMPARE(hecha.texto, linea);
    QCOMPARE(hecha.importe, importe);
    QCOMPARE(hecha.separador, QChar(u'.'));
}

void TestModeloPedido::total_data()
{
    QTest::addColumn<Importes>("importes");
    QTest::addColumn<long double>("total");
    QTest::addColumn<QString>("texto"); // the total shown with the comma
    QTest::addColumn<int>("ilegibles");

    QTest::newRow("one pump twice and another")
        << Importes{{"25", u','}, {"25", u','}, {"37,2", u','}} << 25.0L + 25.0L + 37.2L << "87,2" << 0;
    QTest::newRow("shown with the point") << Importes{{"18.75", u'.'}, {"6.25", u'.'}} << 25.0L << "25" << 0;
    QTest::newRow("each line with its own separator")
        << Importes{{"1,5", u','}, {"2.25", u'.'}} << 3.75L << "3,75" << 0;
    QTest::newRow("tenths, not exact in binary")
        << Importes{{"0,1", u','}, {"0,2", u','}, {"0,3", u','}} << 0.1L + 0.2L + 0.3L << "0,6" << 0;
    QTest::newRow("thirds of a thousandth")
        << Importes{{"0,333", u','}, {"0,333", u','}, {"0,333", u','}} << 0.333L + 0.333L + 0.333L << "0,999" << 0;
    // 1E15 + 0.1 is 1000000000000000.125 as a double; 80 bits keep the tenth.
    QTest::newRow("beyond a double's precision") << Importes{{"1E15", u','}, {"0,1", u','}} << 1e15L + 0.1L << "1E15"
                                                 << 0;
    QTest::newRow("no pump shown: empty amount") << Importes{{"", u','}} << 0.0L << "0" << 0;
    // Shown with the comma, read after the separator became the point.
    QTest::newRow("an amount that no longer reads")
        << Importes{{"37,2", u','}, {"37,2", u'.'}, {"12,4", u','}} << 37.2L + 12.4L << "49,6" << 1;
}

// The same lines give one total whichever way they reach the order: added
// one by one, told before restoring, or restored from the journal.
void TestModeloPedido::total()
{
    QFETCH(Importes, importes);
    QFETCH(long double, total);
    QFETCH(QString, texto);
    QFETCH(int, ilegibles);

    QTemporaryDir carpeta;
    {
        Pedido pedido(carpeta.path());
        int errores = 0;
        for (const auto &[importe, separador] : importes) {
            try {
                pedido.anadir(campos(QStringLiteral("R"), importe, separador));
            } catch (const platform::ConversionError &) {
                ++errores;
            }
        }
        QCOMPARE(errores, ilegibles);
        QCOMPARE(pedido.lineas().size(), importes.size());
        QVERIFY(pedido.total() == total);
        QCOMPARE(platform::FloatToStr(pedido.total(), u','), texto);
        // Left behind, as when the program stops before the order ends.
    }

    Pedido restaurado(carpeta.path());
    const DiarioPedido::Revision revision = restaurado.revisar();
    QCOMPARE(revision.pendientes.size(), 1);
    QVERIFY(Pedido::totalDe(revision.pendientes) == total);
    restaurado.restaurar(revision.pendientes);
    QCOMPARE(restaurado.lineas().size(), importes.size());
    QVERIFY(restaurado.total() == total);
    QCOMPARE(platform::FloatToStr(restaurado.total(), u','), texto);
}

void TestModeloPedido::importeQueNoSuma_data()
{
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("importe");
    QTest::addColumn<QChar>("separador");
    QTest::addColumn<QString>("error");

    QTest::newRow("separator changed") << "37,2" << "37,2" << QChar(u'.')
                                       << "'037,2' is not a valid floating point value";
    QTest::newRow("not a number") << "25" << "veinte" << QChar(u',')
                                  << "'0veinte' is not a valid floating point value";
    QTest::newRow("total beyond range") << "1,18973149535723E4932" << "1,18973149535723E4932" << QChar(u',')
                                        << "Floating point overflow";
}

// The line stays in the order and the journal; the total stays as it was.
void TestModeloPedido::importeQueNoSuma()
{
    QFETCH(QString, antes);
    QFETCH(QString, importe);
    QFETCH(QChar, separador);
    QFETCH(QString, error);

    QTemporaryDir carpeta;
    Pedido pedido(carpeta.path());
    pedido.anadir(campos(QStringLiteral("A"), antes));
    const long double total = pedido.total();
    int totales = 0;
    connect(&pedido, &Pedido::totalCambiado, this, [&totales] { ++totales; });

    QString mensaje;
    try {
        pedido.anadir(campos(QStringLiteral("B"), importe, separador));
    } catch (const platform::Exception &e) {
        mensaje = e.message();
    }
    QCOMPARE(mensaje, error);
    QCOMPARE(textos(pedido.lineas()), (QStringList{"A=K1= 1 = " + antes, "B=K1= 1 = " + importe}));
    QCOMPARE(FormatoDiario::leer(pedido.archivoDiario()).lineas, pedido.lineas());
    QVERIFY(pedido.total() == total);
    QCOMPARE(totales, 0);
    QVERIFY(pedido.sinCopiar());
}

void TestModeloPedido::copiado_data()
{
    // Steps: A adds a line, N a line with a no-break space; C puts on the
    // clipboard what the order hands out, P its first line only, S its text
    // with plain spaces, L with bare line feeds, O another text; X gives the
    // lines not copied up; Q takes the last line back.
    QTest::addColumn<QString>("pasos");
    QTest::addColumn<bool>("sinCopiar");

    QTest::newRow("empty order") << "" << false;
    QTest::newRow("line not copied") << "A" << true;
    QTest::newRow("whole order copied") << "AAC" << false;
    QTest::newRow("first line only") << "AAP" << true;
    QTest::newRow("copied, then another text") << "ACO" << false;
    QTest::newRow("line added after the copy") << "ACA" << true;
    QTest::newRow("copied again after the new line") << "ACAC" << false;
    QTest::newRow("bare line feeds") << "AAL" << true;
    QTest::newRow("no-break space handed out") << "NC" << false;
    QTest::newRow("no-break space as a plain one") << "NS" << true;
    QTest::newRow("given up") << "AX" << false;
    QTest::newRow("given up, then a line") << "AXA" << true;
    QTest::newRow("copied, then a line taken back") << "AACQ" << true;
    QTest::newRow("a line taken back, then copied") << "AAQC" << false;
    QTest::newRow("the only line taken back") << "AQ" << false;
    QTest::newRow("copied, every line taken back") << "AACQQ" << false;
}

void TestModeloPedido::copiado()
{
    QFETCH(QString, pasos);
    QFETCH(bool, sinCopiar);

    QTemporaryDir carpeta;
    Pedido pedido(carpeta.path());
    int n = 0;
    for (const QChar paso : pasos) {
        const QString texto = pedido.textoParaCopiar();
        switch (paso.unicode()) {
        case u'A': pedido.anadir(campos(QStringLiteral("R%1").arg(++n), QStringLiteral("12,5"))); break;
        case u'N': pedido.anadir(campos(QStringLiteral("R\u00A0%1").arg(++n), QStringLiteral("12,5"))); break;
        case u'C': pedido.anotarPortapapeles(texto); break;
        case u'P': pedido.anotarPortapapeles(texto.left(texto.indexOf(u'\n') + 1)); break;
        case u'S': pedido.anotarPortapapeles(QString(texto).replace(u'\u00A0', u' ')); break;
        case u'L': pedido.anotarPortapapeles(QString(texto).remove(u'\r')); break;
        case u'O': pedido.anotarPortapapeles(QStringLiteral("otra cosa")); break;
        case u'X': pedido.cerrarSinCopiar(); break;
        case u'Q': pedido.quitar(--n); break;
        }
    }
    QCOMPARE(pedido.sinCopiar(), sinCopiar);
    // What is handed out: every line, each ended by CR LF.
    QString esperado;
    for (int i = 1; i <= n; ++i)
        esperado += (pasos.contains(u'N') ? QStringLiteral("R\u00A0%1") : QStringLiteral("R%1")).arg(i)
                    + QStringLiteral("=K1= 1 = 12,5\r\n");
    QCOMPARE(pedido.textoParaCopiar(), esperado);
}

// Orders left behind come back oldest first, whatever order their files
// were written in, and the journal then holds them all, in that order.
void TestModeloPedido::restaurarDelMasAntiguo()
{
    QTemporaryDir carpeta;
    const QList<QPair<QString, QStringList>> dejados = {
        {QStringLiteral("pedido-20250103-090000-000-300-001.diario"), {"12,4", "1E15"}},
        {QStringLiteral("pedido-20250101-090000-000-100-001.diario"), {"25"}},
        {QStringLiteral("pedido-20250102-090000-000-200-001.diario"), {"0,1", "6,25"}},
    };
    for (const auto &[nombre, importes] : dejados) {
        QList<Pedido::Linea> lineas;
        for (const QString &importe : importes)
            lineas << Pedido::lineaDe(campos(nombre.mid(7, 8), importe));
        dejarDiario(QDir(carpeta.path()).filePath(nombre), lineas);
        if (QTest::currentTestFailed())
            return;
    }

    Pedido pedido(carpeta.path());
    QStringList mostradas;
    QList<bool> anotados;
    connect(&pedido, &Pedido::lineaAnadida, this, [&mostradas](const QString &texto) { mostradas << texto; });
    connect(&pedido, &Pedido::lineasRestauradas, this, [&mostradas](const QStringList &textos) { mostradas << textos; });
    connect(&pedido, &Pedido::diarioAnotado, this, [&anotados](bool guardado) { anotados << guardado; });
    const DiarioPedido::Revision revision = pedido.revisar();
    QCOMPARE(revision.pendientes.size(), 3);
    pedido.restaurar(revision.pendientes);

    const QStringList esperadas = {"20250101=K1= 1 = 25",   "20250102=K1= 1 = 0,1", "20250102=K1= 1 = 6,25",
                                   "20250103=K1= 1 = 12,4", "20250103=K1= 1 = 1E15"};
    QCOMPARE(mostradas, esperadas);
    QCOMPARE(textos(pedido.lineas()), esperadas);
    QVERIFY(pedido.total() == 25.0L + 0.1L + 6.25L + 12.4L + 1e15L);
    QVERIFY(pedido.sinCopiar());
    QCOMPARE(anotados, QList<bool>{true});
    QCOMPARE(textos(FormatoDiario::leer(pedido.archivoDiario()).lineas), esperadas);
    // The files it took over are gone: no order is offered twice.
    for (const auto &[nombre, importes] : dejados)
        QVERIFY2(!QFileInfo::exists(QDir(carpeta.path()).filePath(nombre)), qPrintable(nombre));
}

void TestModeloPedido::diarioAntesQueLaVista_data()
{
    QTest::addColumn<int>("paso"); // the step of the first line's journal that fails, -1 for none
    QTest::addColumn<bool>("guardado");

    QTest::newRow("disk works") << -1 << true;
    QTest::newRow("journal cannot be made") << int(DiarioPedido::Paso::Crear) << false;
    QTest::newRow("write refused") << int(DiarioPedido::Paso::Escribir) << false;
    QTest::newRow("sync fails") << int(DiarioPedido::Paso::Sincronizar) << false;
}

// The journal is told of a line before anyone shows it; when it refuses the
// line, the line is in the order all the same, and the next line tries again.
void TestModeloPedido::diarioAntesQueLaVista()
{
    QFETCH(int, paso);
    QFETCH(bool, guardado);

    QTemporaryDir carpeta;
    bool falla = true;
    Pedido pedido(carpeta.path(), [&falla, paso](DiarioPedido::Paso p) { return falla && int(p) == paso ? EIO : 0; });
    QStringList sucesos;
    connect(&pedido, &Pedido::diarioAnotado, this, [&sucesos](bool bien) {
        sucesos << (bien ? QStringLiteral("journal") : QStringLiteral("journal refused"));
    });
    connect(&pedido, &Pedido::lineaAnadida, this, [&sucesos, &pedido](const QString &texto) {
        const QList<Pedido::Linea> enDisco = FormatoDiario::leer(pedido.archivoDiario()).lineas;
        sucesos << texto + (!enDisco.isEmpty() && enDisco.last().texto == texto ? " (on disk)" : "");
    });
    connect(&pedido, &Pedido::totalCambiado, this, [&sucesos, &pedido] {
        sucesos << QStringLiteral("total ") + platform::FloatToStr(pedido.total(), u',');
    });

    pedido.anadir(campos(QStringLiteral("R1"), QStringLiteral("25")));
    const QString primera = QStringLiteral("R1=K1= 1 = 25");
    QCOMPARE(sucesos, (QStringList{guardado ? "journal" : "journal refused", guardado ? primera + " (on disk)" : primera,
                                   "total 25"}));
    QCOMPARE(pedido.errorDiario().isEmpty(), guardado);
    QCOMPARE(textos(pedido.lineas()), QStringList{primera});

    falla = false;
    sucesos.clear();
    pedido.anadir(campos(QStringLiteral("R2"), QStringLiteral("12,4")));
    QCOMPARE(sucesos, (QStringList{"journal", "R2=K1= 1 = 12,4 (on disk)", "total 37,4"}));
    QCOMPARE(FormatoDiario::leer(pedido.archivoDiario()).lineas, pedido.lineas());
}

void TestModeloPedido::quitar_data()
{
    QTest::addColumn<Importes>("importes");
    QTest::addColumn<QList<int>>("quitadas"); // places taken back, in turn

    const Importes tres = {{"25", u','}, {"12,4", u','}, {"37,2", u','}};
    QTest::newRow("the last") << tres << QList<int>{2};
    QTest::newRow("the first") << tres << QList<int>{0};
    QTest::newRow("the middle") << tres << QList<int>{1};
    QTest::newRow("two, one after the other") << tres << QList<int>{1, 0};
    QTest::newRow("every line") << tres << QList<int>{2, 1, 0};
    // Taking 1E15 off would leave what a double rounded of 0.1 on the way;
    // adding the rest again gives the tenths as if only they were added.
    QTest::newRow("a large amount taken back") << Importes{{"1E15", u','}, {"0,1", u','}, {"0,2", u','}}
                                               << QList<int>{0};
    QTest::newRow("tenths, not exact in binary") << Importes{{"0,1", u','}, {"0,7", u','}, {"0,2", u','}}
                                                 << QList<int>{1};
    QTest::newRow("a line whose amount never counted") << Importes{{"37,2", u','}, {"37,2", u'.'}, {"12,4", u','}}
                                                       << QList<int>{1};
    QTest::newRow("beside a line that never counted")
        << Importes{{"37,2", u','}, {"37,2", u'.'}, {"12,4", u','}} << QList<int>{0};
    QTest::newRow("a place past the end") << tres << QList<int>{3};
    QTest::newRow("a place before the start") << tres << QList<int>{-1};
}

// A line taken back leaves the order, the total and the journal as if only
// the remaining lines had been added, in their order, to the last bit of the
// total; the order counts as not copied while it has lines; the next start
// after the program stops offers the remaining lines, once.
void TestModeloPedido::quitar()
{
    QFETCH(Importes, importes);
    QFETCH(QList<int>, quitadas);

    QTemporaryDir carpeta;
    QList<Pedido::Linea> quedan;
    long double total = 0;
    {
        Pedido pedido(carpeta.path());
        for (int i = 0; i < importes.size(); ++i) {
            try {
                pedido.anadir(campos(QStringLiteral("R%1").arg(i), importes[i].first, importes[i].second));
            } catch (const platform::ConversionError &) {
            }
        }
        pedido.anotarPortapapeles(pedido.textoParaCopiar());
        quedan = pedido.lineas();
        QStringList sucesos;
        connect(&pedido, &Pedido::diarioAnotado, this,
                [&sucesos](bool bien) { sucesos << (bien ? QStringLiteral("journal") : QStringLiteral("refused")); });
        connect(&pedido, &Pedido::lineaQuitada, this, [&sucesos](qsizetype indice, const QString &texto) {
            sucesos << QStringLiteral("%1: %2").arg(indice).arg(texto);
        });
        connect(&pedido, &Pedido::totalCambiado, this, [&sucesos] { sucesos << QStringLiteral("total"); });
        QStringList esperados;
        for (const int indice : std::as_const(quitadas)) {
            if (indice >= 0 && indice < quedan.size())
                esperados << "journal" << QStringLiteral("%1: %2").arg(indice).arg(quedan.takeAt(indice).texto) << "total";
            pedido.quitar(indice);
        }
        QCOMPARE(sucesos, esperados);
        QCOMPARE(pedido.lineas(), quedan);
        // The remaining lines, added alone in their order.
        for (const Pedido::Linea &linea : std::as_const(quedan)) {
            bool leido = true;
            long double importe = 0;
            try {
                importe = platform::ReadNumber(linea.importe, linea.separador);
            } catch (const platform::ConversionError &) {
                leido = false;
            }
            if (leido)
                total = importe + total;
        }
        QVERIFY(pedido.total() == total);
        QCOMPARE(pedido.sinCopiar(), !esperados.isEmpty() && !quedan.isEmpty());
        if (quedan.isEmpty())
            QCOMPARE(QDir(carpeta.path()).entryList(QDir::Files), QStringList());
        else
            QCOMPARE(FormatoDiario::leer(pedido.archivoDiario()).lineas, quedan);
        // Left behind, as when the program stops before the order ends.
    }

    Pedido restaurado(carpeta.path());
    const DiarioPedido::Revision revision = restaurado.revisar();
    QCOMPARE(revision.pendientes.size(), quedan.isEmpty() ? 0 : 1);
    restaurado.restaurar(revision.pendientes);
    QCOMPARE(restaurado.lineas(), quedan);
    QVERIFY(restaurado.total() == total);
}

// A line taken back while the disk refuses the journal leaves the order all
// the same; the next line added writes the whole order again, without it.
void TestModeloPedido::quitarConDiscoQueFalla()
{
    QTemporaryDir carpeta;
    bool falla = false;
    Pedido pedido(carpeta.path(), [&falla](DiarioPedido::Paso p) {
        return falla && p == DiarioPedido::Paso::Escribir ? ENOSPC : 0;
    });
    for (const char *importe : {"25", "12,4", "37,2"})
        pedido.anadir(campos(QStringLiteral("R"), QString::fromLatin1(importe)));
    QList<bool> anotados;
    connect(&pedido, &Pedido::diarioAnotado, this, [&anotados](bool bien) { anotados << bien; });

    falla = true;
    pedido.quitar(1);
    QCOMPARE(anotados, QList<bool>{false});
    QCOMPARE(textos(pedido.lineas()), (QStringList{"R=K1= 1 = 25", "R=K1= 1 = 37,2"}));
    QVERIFY(pedido.total() == 37.2L + 25.0L);
    QVERIFY(!pedido.errorDiario().isEmpty());

    falla = false;
    pedido.anadir(campos(QStringLiteral("S"), QStringLiteral("6,25")));
    QCOMPARE(anotados, (QList<bool>{false, true}));
    QCOMPARE(FormatoDiario::leer(pedido.archivoDiario()).lineas, pedido.lineas());
    QCOMPARE(QDir(carpeta.path()).entryList({QStringLiteral("*.diario")}, QDir::Files).size(), 1);
}

void TestModeloPedido::guardadoSoloAlCambiar_data()
{
    QTest::addColumn<QString>("fallan"); // per line added, 'x' where the disk refuses it
    QTest::addColumn<QList<bool>>("cambios");

    QTest::newRow("never fails") << "...." << QList<bool>{};
    QTest::newRow("fails once") << ".x.." << QList<bool>{false, true};
    QTest::newRow("fails three in a row") << "xxx." << QList<bool>{false, true};
    QTest::newRow("fails twice apart") << "x.x." << QList<bool>{false, true, false, true};
    QTest::newRow("still failing at the end") << "..xx" << QList<bool>{false};
}

// Saved to disk is told as it changes, once the line is in the order, and
// never again while it stays the same.
void TestModeloPedido::guardadoSoloAlCambiar()
{
    QFETCH(QString, fallan);
    QFETCH(QList<bool>, cambios);

    QTemporaryDir carpeta;
    qsizetype linea = 0;
    Pedido pedido(carpeta.path(), [&linea, &fallan](DiarioPedido::Paso p) {
        return p == DiarioPedido::Paso::Escribir && fallan.at(linea) == u'x' ? ENOSPC : 0;
    });
    QList<bool> vistos;
    connect(&pedido, &Pedido::guardadoCambiado, this, [&vistos, &pedido](bool guardado) {
        QCOMPARE(pedido.guardado(), guardado);
        vistos << guardado;
    });
    for (linea = 0; linea < fallan.size(); ++linea) {
        const qsizetype antes = vistos.size();
        pedido.anadir(campos(QStringLiteral("R"), QStringLiteral("25")));
        // Told with the line already in the order.
        if (vistos.size() > antes)
            QCOMPARE(pedido.lineas().size(), linea + 1);
        QCOMPARE(pedido.guardado(), fallan.at(linea) != u'x');
    }
    QCOMPARE(vistos, cambios);
}

QTEST_GUILESS_MAIN(TestModeloPedido)
#include "tst_modelo_pedido.moc"

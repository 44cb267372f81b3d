// References that stand for more than one pump, found from the catalogue
// itself: the same reference written for several codes (exact), or
// references written apart that share a search key (by key).
#include "catalogue/BombaConst.h"
#include "catalogue/BombasDeReferencia.h"
#include "catalogue/BusquedaPorClave.h"

#include <QMap>
#include <QTest>

using UBuscarBomba::BombasDeReferencia;

class TestBombasDeReferencia : public QObject
{
    Q_OBJECT

private slots:
    void variasBombas_data();
    void variasBombas();
    void unaBomba();
    void comoLasDaElInforme_data();
    void comoLasDaElInforme();
    void sinBombas_data();
    void sinBombas();
};

namespace {

// The table's rows by the key of their reference and of their code: the
// codes in the order the rows give them, each once; and every spelling of a
// reference with the codes written for it.
struct Agrupadas
{
    QMap<QString, QStringList> porClave;
    QMap<QString, QStringList> porEscritura;
};

const Agrupadas &agrupadas()
{
    static const Agrupadas a = [] {
        Agrupadas r;
        const auto anotar = [](QStringList &codigos, const QString &codigo) {
            if (!codigos.contains(codigo))
                codigos << codigo;
        };
        for (const EquivalenciaConst &e : EquivalenciasIncorporadas) {
            const QString referencia = QString::fromUtf8(e.referencia);
            const QString codigo = QString::fromUtf8(e.codigo);
            anotar(r.porClave[UBuscarBomba::ClaveBusqueda(referencia)], codigo);
            anotar(r.porClave[UBuscarBomba::ClaveBusqueda(codigo)], codigo);
            anotar(r.porEscritura[referencia], codigo);
        }
        return r;
    }();
    return a;
}

} // namespace

void TestBombasDeReferencia::variasBombas_data()
{
    QTest::addColumn<QString>("referencia");
    QTest::addColumn<QStringList>("codigos");
    for (const auto &[referencia, escritos] : agrupadas().porEscritura.asKeyValueRange()) {
        const QStringList codigos = agrupadas().porClave.value(UBuscarBomba::ClaveBusqueda(referencia));
        if (codigos.size() < 2)
            continue;
        const char *como = escritos.size() > 1 ? "exact" : "by key";
        QTest::addRow("%s: %s", como, qPrintable(referencia)) << referencia << codigos;
    }
}

// Every pump such a reference stands for, however the clerk writes it; the
// pump the search shows is one of them.
void TestBombasDeReferencia::variasBombas()
{
    QFETCH(QString, referencia);
    QFETCH(QStringList, codigos);

    QCOMPARE(BombasDeReferencia(referencia), codigos);
    QVERIFY(codigos.contains(UBuscarBomba::BuscarReferencia(referencia).codigo));
    for (const QString &escrita : agrupadas().porEscritura.value(referencia))
        QVERIFY2(codigos.contains(escrita), qPrintable(escrita));
    QCOMPARE(BombasDeReferencia(QStringLiteral(" ") + referencia.toLower() + QStringLiteral(".\t")), codigos);
}

// A reference of one pump stands for that pump alone, the one shown: the
// window shows it as it always did.
void TestBombasDeReferencia::unaBomba()
{
    int unas = 0;
    for (const QString &referencia : agrupadas().porEscritura.keys()) {
        if (agrupadas().porClave.value(UBuscarBomba::ClaveBusqueda(referencia)).size() != 1)
            continue;
        ++unas;
        QCOMPARE(BombasDeReferencia(referencia), QStringList{UBuscarBomba::BuscarReferencia(referencia).codigo});
    }
    QVERIFY(unas > 0);
}

void TestBombasDeReferencia::comoLasDaElInforme_data()
{
    QTest::addColumn<QString>("referencia");
    QTest::addColumn<QStringList>("codigos");
    QTest::addColumn<QString>("mostrada");

    QTest::newRow("one reference, three rows") << "PA1404" << QStringList{"E104", "E117", "E152"} << "E152";
    QTest::newRow("three rows, one of them a run") << "506113" << QStringList{"E131", "E131-1", "E170"} << "E170";
    QTest::newRow("blank for the dash") << "17400 28F12" << QStringList{"K801", "J715"} << "J715";
    QTest::newRow("as written in one row") << "17400-28F12" << QStringList{"K801", "J715"} << "K801";
    QTest::newRow("a slash row is its own") << "PA1404/8337" << QStringList{"E104"} << "E104";
}

// The references clerks met, as the table gives them.
void TestBombasDeReferencia::comoLasDaElInforme()
{
    QFETCH(QString, referencia);
    QFETCH(QStringList, codigos);
    QFETCH(QString, mostrada);

    QCOMPARE(BombasDeReferencia(referencia), codigos);
    QCOMPARE(UBuscarBomba::BuscarReferencia(referencia).codigo, mostrada);
}

void TestBombasDeReferencia::sinBombas_data()
{
    QTest::addColumn<QString>("texto");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << " \t ";
    QTest::newRow("signs only") << "-/.";
    QTest::newRow("not in the table") << "XYZ";
    QTest::newRow("one digit short") << "03012105S";
}

void TestBombasDeReferencia::sinBombas()
{
    QFETCH(QString, texto);
    QVERIFY(BombasDeReferencia(texto).isEmpty());
}

QTEST_GUILESS_MAIN(TestBombasDeReferencia)
#include "tst_bombas_de_referencia.moc"

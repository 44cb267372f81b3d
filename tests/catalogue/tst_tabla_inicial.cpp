// The table before and after the first lookup. In an executable of its own,
// so that no other test has filled the table first.
#include "catalogue/BombaConst.h"
#include "catalogue/UBuscarBomba.h"

#include <QTest>

class TestTablaInicial : public QObject
{
    Q_OBJECT

private slots:
    void vaciaHastaLaPrimeraBusqueda();
};

void TestTablaInicial::vaciaHastaLaPrimeraBusqueda()
{
    const auto vacias = [](const UBuscarBomba::Columna &columna) {
        return std::all_of(columna.cbegin(), columna.cend(), [](const QString &c) { return c.isEmpty(); });
    };
    QVERIFY(vacias(UBuscarBomba::EqMarca));
    QVERIFY(vacias(UBuscarBomba::EqReferencia));
    QVERIFY(vacias(UBuscarBomba::EqCodigo));

    // The text passed is a cell of the table itself, empty until the fill: it
    // is the text as it was at the call that is looked up.
    QCOMPARE(UBuscarBomba::BuscarCodigo(UBuscarBomba::EqReferencia[0]), QString());

    for (std::size_t fila = 0; fila < EquivalenciasIncorporadas.size(); ++fila) {
        const EquivalenciaConst &e = EquivalenciasIncorporadas[fila];
        QCOMPARE(UBuscarBomba::EqMarca[fila], QString::fromUtf8(e.marca));
        QCOMPARE(UBuscarBomba::EqReferencia[fila], QString::fromUtf8(e.referencia));
        QCOMPARE(UBuscarBomba::EqCodigo[fila], QString::fromUtf8(e.codigo));
    }
}

QTEST_GUILESS_MAIN(TestTablaInicial)
#include "tst_tabla_inicial.moc"

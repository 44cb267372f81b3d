// The catalogue columns: loading them from the content and looking one record
// up by its code.
#include "catalogue/CatalogoBombas.h"

#include <QTest>

#include <cstdio>

namespace QTest {
// Enough digits to tell two neighbouring long doubles apart.
template<>
char *toString(const long double &valor)
{
    char texto[64];
    std::snprintf(texto, sizeof texto, "%.21Lg", valor);
    return qstrdup(texto);
}
} // namespace QTest

namespace {

// The seven outputs of DatosBomba, in its parameter order.
struct Datos
{
    long double coste = 0;
    long double pvpDolz = 0;
    long double precioIntercambio = 0;
    QString refDolz;
    QString refAirtex;
    QString refKVR;
    long double precioInternet = 0;
};

Datos buscar(const CatalogoBombas &catalogo, const QString &codigo, Datos datos = {})
{
    catalogo.DatosBomba(codigo, datos.coste, datos.pvpDolz, datos.precioIntercambio, datos.refDolz,
                        datos.refAirtex, datos.refKVR, datos.precioInternet);
    return datos;
}

void compararConRegistro(const Datos &datos, const BombaConst &registro)
{
    QCOMPARE(datos.coste, registro.coste);
    QCOMPARE(datos.pvpDolz, registro.pvpDolz);
    QCOMPARE(datos.precioIntercambio, registro.precioIntercambio);
    QCOMPARE(datos.refDolz, QString::fromUtf8(registro.refDolz));
    QCOMPARE(datos.refAirtex, QString::fromUtf8(registro.refAirtex));
    QCOMPARE(datos.refKVR, QString::fromUtf8(registro.refKVR));
    QCOMPARE(datos.precioInternet, registro.precioInternet);
}

} // namespace

class TestCatalogoBombas : public QObject
{
    Q_OBJECT

private slots:
    void cargarBombas_data();
    void cargarBombas();
    void recargaRestaura();
    void datosBomba_data();
    void datosBomba();
    void sinCoincidencia_data();
    void sinCoincidencia();
    void codigoRepetidoGanaElUltimo_data();
    void codigoRepetidoGanaElUltimo();
};

void TestCatalogoBombas::cargarBombas_data()
{
    QTest::addColumn<int>("registro");
    for (int registro = 1; registro <= NumBombas; ++registro)
        QTest::addRow("record %d", registro) << registro;
}

void TestCatalogoBombas::cargarBombas()
{
    QFETCH(int, registro);
    CatalogoBombas catalogo;
    catalogo.CargarBombas();
    const BombaConst &b = BombasIncorporadas[static_cast<std::size_t>(registro - 1)];
    QCOMPARE(catalogo.Codigo[registro], QString::fromUtf8(b.codigo));
    QCOMPARE(catalogo.RefDolz[registro], QString::fromUtf8(b.refDolz));
    QCOMPARE(catalogo.RefAirtex[registro], QString::fromUtf8(b.refAirtex));
    QCOMPARE(catalogo.RefKVR[registro], QString::fromUtf8(b.refKVR));
    QCOMPARE(catalogo.Aplicaciones[registro], QString::fromUtf8(b.aplicaciones));
    QCOMPARE(catalogo.Coste[registro], b.coste);
    QCOMPARE(catalogo.PVPDolz[registro], b.pvpDolz);
    QCOMPARE(catalogo.PrecioIntercambio[registro], b.precioIntercambio);
    QCOMPARE(catalogo.PrecioInternet[registro], b.precioInternet);
}

// Every call writes every cell again, whatever the cells hold by then.
void TestCatalogoBombas::recargaRestaura()
{
    CatalogoBombas catalogo;
    catalogo.CargarBombas();
    const CatalogoBombas cargado = catalogo;
    for (int registro = 1; registro <= NumBombas; ++registro) {
        catalogo.Codigo[registro] = QStringLiteral("X");
        catalogo.Aplicaciones[registro].clear();
        catalogo.Coste[registro] = -1;
        catalogo.PrecioInternet[registro] = -1;
    }
    catalogo.CargarBombas();
    for (int registro = 1; registro <= NumBombas; ++registro) {
        QCOMPARE(catalogo.Codigo[registro], cargado.Codigo[registro]);
        QCOMPARE(catalogo.Aplicaciones[registro], cargado.Aplicaciones[registro]);
        QCOMPARE(catalogo.Coste[registro], cargado.Coste[registro]);
        QCOMPARE(catalogo.PrecioInternet[registro], cargado.PrecioInternet[registro]);
    }
}

void TestCatalogoBombas::datosBomba_data()
{
    QTest::addColumn<int>("registro");
    for (int registro = 1; registro <= NumBombas; ++registro)
        QTest::newRow(BombasIncorporadas[static_cast<std::size_t>(registro - 1)].codigo) << registro;
}

void TestCatalogoBombas::datosBomba()
{
    QFETCH(int, registro);
    CatalogoBombas catalogo;
    catalogo.CargarBombas();
    const BombaConst &b = BombasIncorporadas[static_cast<std::size_t>(registro - 1)];
    const Datos datos = buscar(catalogo, QString::fromUtf8(b.codigo));
    compararConRegistro(datos, b);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(datos.refKVR, QString::fromUtf8(b.codigo));
}

void TestCatalogoBombas::sinCoincidencia_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::newRow("pump list placeholder") << "No se encuentran";
    QTest::newRow("lower case") << "e104";
    QTest::newRow("blank before") << " E104";
    QTest::newRow("blank after") << "E104 ";
    QTest::newRow("empty") << "";
    QTest::newRow("code without its hyphen") << "E1311";
    QTest::newRow("a DOLZ reference") << QString::fromUtf8(BombasIncorporadas[0].refDolz);
}

// The outputs come in holding a pump's values and go out empty and zero.
void TestCatalogoBombas::sinCoincidencia()
{
    QFETCH(QString, codigo);
    CatalogoBombas catalogo;
    catalogo.CargarBombas();
    const Datos anteriores = buscar(catalogo, QStringLiteral("E104"));
    QVERIFY(!anteriores.refKVR.isEmpty());

    const Datos datos = buscar(catalogo, codigo, anteriores);
    QCOMPARE(datos.coste, 0.0L);
    QCOMPARE(datos.pvpDolz, 0.0L);
    QCOMPARE(datos.precioIntercambio, 0.0L);
    QCOMPARE(datos.refDolz, QString());
    QCOMPARE(datos.refAirtex, QString());
    QCOMPARE(datos.refKVR, QString());
    QCOMPARE(datos.precioInternet, 0.0L);
}

void TestCatalogoBombas::codigoRepetidoGanaElUltimo_data()
{
    QTest::addColumn<int>("anterior");
    QTest::addColumn<int>("posterior");
    QTest::newRow("first and last record") << 1 << NumBombas;
    QTest::newRow("two records apart") << 12 << 14;
    QTest::newRow("next to each other") << 27 << 28;
}

void TestCatalogoBombas::codigoRepetidoGanaElUltimo()
{
    QFETCH(int, anterior);
    QFETCH(int, posterior);
    ContenidoBombas contenido = BombasIncorporadas;
    BombaConst &repetido = contenido[static_cast<std::size_t>(posterior - 1)];
    repetido.codigo = contenido[static_cast<std::size_t>(anterior - 1)].codigo;
    CatalogoBombas catalogo(contenido);
    catalogo.CargarBombas();
    QCOMPARE(catalogo.Codigo[posterior], catalogo.Codigo[anterior]);

    compararConRegistro(buscar(catalogo, catalogo.Codigo[anterior]), repetido);
}

QTEST_GUILESS_MAIN(TestCatalogoBombas)
#include "tst_catalogo_bombas.moc"

// The catalogue file: the build's own file against the built-in tables, a
// table of good and bad files made from it with one thing changed each, what
// a new catalogue is told to change, and the lookups once it is in use.
#include "catalogue/ArchivoCatalogo.h"
#include "catalogue/BombasDeReferencia.h"
#include "catalogue/BusquedaPorClave.h"
#include "catalogue/CatalogoBombas.h"
#include "catalogue/CatalogoEnUso.h"
#include "catalogue/MarcasCoche.h"
#include "catalogue/UBuscarBomba.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTest>

#include <functional>

namespace {

using Cambio = std::function<void(QList<QByteArray> &lineas)>;

// The file the build made from catalogue/*.csv, given from the suite's folder.
QByteArray archivoIncorporado()
{
    QFile archivo(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral(ARCHIVO_CATALOGO)));
    if (!archivo.open(QIODevice::ReadOnly))
        qFatal("no catalogue file %s", qPrintable(archivo.fileName()));
    return archivo.readAll();
}

QList<QByteArray> lineasIncorporadas()
{
    QList<QByteArray> lineas = archivoIncorporado().split('\n');
    lineas.removeLast(); // after the last line end
    return lineas;
}

QByteArray unir(const QList<QByteArray> &lineas)
{
    return lineas.join('\n') + '\n';
}

// Line n (from 1) with cell `columna` (from 0) replaced.
Cambio celda(int n, int columna, const QByteArray &texto)
{
    return [=](QList<QByteArray> &lineas) {
        QList<QByteArray> celdas = lineas[n - 1].split(';');
        celdas[columna] = texto;
        lineas[n - 1] = celdas.join(';');
    };
}

// The line of the cross-reference table that holds a row.
int lineaDe(const QByteArray &fila)
{
    return int(lineasIncorporadas().indexOf(fila)) + 1;
}

constexpr int PrimeraBomba = 5;
const int CabeceraEquivalencias = PrimeraBomba + NumBombas;

bool mismoCatalogo(const ArchivoCatalogo::Catalogo &a, const ArchivoCatalogo::Catalogo &b)
{
    if (a.fecha != b.fecha || a.proveedor != b.proveedor || a.bombas.size() != b.bombas.size()
        || a.equivalencias.size() != b.equivalencias.size())
        return false;
    for (qsizetype i = 0; i < a.bombas.size(); ++i) {
        const ArchivoCatalogo::Bomba &x = a.bombas[i], &y = b.bombas[i];
        if (x.codigo != y.codigo || x.refDolz != y.refDolz || x.refAirtex != y.refAirtex || x.refKVR != y.refKVR
            || x.aplicaciones != y.aplicaciones || x.precios != y.precios)
            return false;
    }
    for (qsizetype i = 0; i < a.equivalencias.size(); ++i) {
        const ArchivoCatalogo::Equivalencia &x = a.equivalencias[i], &y = b.equivalencias[i];
        if (x.marca != y.marca || x.referencia != y.referencia || x.codigo != y.codigo)
            return false;
    }
    return true;
}

} // namespace

Q_DECLARE_METATYPE(Cambio)

class TestArchivoCatalogo : public QObject
{
    Q_OBJECT

private slots:
    void incorporadoEsElDeLasTablas();
    void buenos_data();
    void buenos();
    void malos_data();
    void malos();
    void aLoSumoDiezFallosMostrados();
    void cambios_data();
    void cambios();
    void enUso();
};

// The file the build checked holds exactly the compiled tables, each price
// the same long double as the compiler's literal, and writes back byte for byte.
void TestArchivoCatalogo::incorporadoEsElDeLasTablas()
{
    const ArchivoCatalogo::Lectura lectura = ArchivoCatalogo::Leer(archivoIncorporado());
    QVERIFY2(lectura.fallos.isEmpty(), qPrintable(ArchivoCatalogo::Texto(lectura.fallos.value(0))));
    QVERIFY(mismoCatalogo(lectura.catalogo, CatalogoEnUso::Incorporado()));
    QCOMPARE(lectura.catalogo.bombas.size(), NumBombas);
    QCOMPARE(lectura.catalogo.equivalencias.size(), NumEquivalencias);
    QCOMPARE(ArchivoCatalogo::Escribir(lectura.catalogo), archivoIncorporado());
}

void TestArchivoCatalogo::buenos_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray texto = archivoIncorporado();
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF" + texto);
    QTest::newRow("CR LF line ends") << QByteArray(texto).replace("\n", "\r\n");
    QTest::newRow("no line end after the last line") << texto.chopped(1);
    QList<QByteArray> anchas = lineasIncorporadas();
    for (QByteArray &linea : anchas)
        while (linea.count(';') < 8)
            linea.append(';');
    QTest::newRow("every row as wide as the widest, as a spreadsheet saves it") << unir(anchas);
}

// What a spreadsheet does to a file reads as the same catalogue.
void TestArchivoCatalogo::buenos()
{
    QFETCH(QByteArray, bytes);
    const ArchivoCatalogo::Lectura lectura = ArchivoCatalogo::Leer(bytes);
    QVERIFY2(lectura.fallos.isEmpty(), qPrintable(ArchivoCatalogo::Texto(lectura.fallos.value(0))));
    QVERIFY(mismoCatalogo(lectura.catalogo, CatalogoEnUso::Incorporado()));
}

void TestArchivoCatalogo::malos_data()
{
    QTest::addColumn<Cambio>("cambio");
    QTest::addColumn<int>("linea");
    QTest::addColumn<QString>("columna");
    QTest::addColumn<QString>("motivo");

    const int e131 = lineaDe("KVR;E131;E131");
    const int audiE131 = lineaDe("AUDI;030121055S;E131");
    QVERIFY(e131 > CabeceraEquivalencias && audiE131 == e131 + 2);

    QTest::newRow("negative price") << celda(PrimeraBomba, 5, "-12.28") << PrimeraBomba << "Coste" << "«-12.28»";
    QTest::newRow("price with a comma") << celda(PrimeraBomba + 1, 6, "69,06") << PrimeraBomba + 1 << "PVPDolz" << "«69,06»";
    QTest::newRow("price not a number") << celda(PrimeraBomba, 8, "consultar") << PrimeraBomba << "PrecioInternet"
                                        << "no válido";
    QTest::newRow("price with one decimal") << celda(PrimeraBomba, 7, "34.4") << PrimeraBomba << "PrecioIntercambio"
                                            << "no válido";
    QTest::newRow("price of nothing") << celda(PrimeraBomba, 5, "0.00") << PrimeraBomba << "Coste" << "fuera de";
    QTest::newRow("missing column, pump") << Cambio([](QList<QByteArray> &l) {
        l[PrimeraBomba + 1] = l[PrimeraBomba + 1].left(l[PrimeraBomba + 1].lastIndexOf(';'));
    }) << PrimeraBomba + 2 << "" << "8 columnas en lugar de 9";
    QTest::newRow("missing column, reference") << Cambio([audiE131](QList<QByteArray> &l) {
        l[audiE131 - 1] = "AUDI;E131";
    }) << audiE131 << "" << "2 columnas en lugar de 3";
    QTest::newRow("duplicate pump code") << Cambio([](QList<QByteArray> &l) {
        celda(PrimeraBomba + 1, 0, "E104")(l);
        celda(PrimeraBomba + 1, 3, "E104")(l);
    }) << PrimeraBomba + 1 << "Codigo" << "ya está en la línea 5";
    QTest::newRow("reference to a code that does not exist") << celda(audiE131, 2, "E999") << audiE131 << "EqCodigo"
                                                             << "«E999» no es el de ninguna bomba";
    QTest::newRow("RefKVR other than the code") << celda(PrimeraBomba, 3, "E105") << PrimeraBomba << "RefKVR"
                                                << "código de la bomba";
    QTest::newRow("reference in lower case") << celda(audiE131, 1, "030121055s") << audiE131 << "EqReferencia"
                                             << "no es una referencia";
    QTest::newRow("brand in lower case") << celda(audiE131, 0, "Audi") << audiE131 << "EqMarca" << "no válida";
    QTest::newRow("exchange price not the cost x 2.8") << celda(PrimeraBomba, 7, "34.39") << PrimeraBomba
                                                       << "PrecioIntercambio" << "coste × 2.8: 34.38";
    QTest::newRow("internet price not the exchange price x 1.5") << celda(PrimeraBomba, 8, "51.56") << PrimeraBomba
                                                                 << "PrecioInternet" << "× 1.5: 51.57";
    QTest::newRow("DOLZ price below the internet price") << celda(PrimeraBomba, 6, "51.57") << PrimeraBomba
                                                         << "PVPDolz" << "mayor que";
    QTest::newRow("code of no KVR form") << Cambio([](QList<QByteArray> &l) {
        for (const int columna : {0, 3})
            celda(PrimeraBomba, columna, "E1044")(l);
    }) << PrimeraBomba << "Codigo" << "forma";
    QTest::newRow("RefDolz of another pump") << celda(PrimeraBomba + 1, 1, "A954") << PrimeraBomba + 1 << "RefDolz"
                                             << "línea 5";
    QTest::newRow("RefAirtex of five digits") << celda(PrimeraBomba, 2, "25550") << PrimeraBomba << "RefAirtex"
                                              << "cuatro cifras";
    QTest::newRow("a make's name inside another") << celda(PrimeraBomba, 4, "Audi, Minibus") << PrimeraBomba
                                                  << "Aplicaciones" << "«Mini»";
    QTest::newRow("empty cell") << celda(PrimeraBomba, 1, "") << PrimeraBomba << "RefDolz" << "vacía";
    QTest::newRow("blank after a cell") << celda(audiE131, 1, "030121055S ") << audiE131 << "EqReferencia"
                                        << "blanco";
    QTest::newRow("tab in a cell") << celda(PrimeraBomba, 4, "Audi,\tSeat") << PrimeraBomba << "Aplicaciones"
                                   << "código 9";
    QTest::newRow("not UTF-8") << celda(PrimeraBomba, 4, "Citro\xebn, Audi") << PrimeraBomba << "" << "UTF-8";
    QTest::newRow("no make of the make box") << celda(PrimeraBomba, 4, "Bugatti") << PrimeraBomba << "Aplicaciones"
                                             << "ninguna marca";
    QTest::newRow("makes joined without a blank") << celda(PrimeraBomba, 4, "Audi,Seat") << PrimeraBomba
                                                  << "Aplicaciones" << "coma y un blanco";
    QTest::newRow("impossible date") << celda(2, 1, "2026-13-01") << 2 << "aaaa-mm-dd" << "«2026-13-01»";
    QTest::newRow("no supplier") << celda(3, 1, "") << 3 << "nombre" << "vacía";
    QTest::newRow("pump columns in another order") << celda(4, 5, "PVPDolz") << 4 << "" << "cabecera de las bombas";
    QTest::newRow("no cross-reference header") << Cambio([](QList<QByteArray> &l) {
        l.removeAt(CabeceraEquivalencias - 1);
    }) << 0 << "" << "falta la línea «EqMarca;EqReferencia;EqCodigo»";
    QTest::newRow("a run that does not begin with its KVR row") << Cambio([e131](QList<QByteArray> &l) {
        l.swapItemsAt(e131 - 1, e131);
    }) << e131 << "" << "empiezan con la suya";
    QTest::newRow("a code's rows apart") << Cambio([e131](QList<QByteArray> &l) {
        l.append(l[e131]);
    }) << NumBombas + NumEquivalencias + 6 << "EqCodigo" << "van seguidas";
    QTest::newRow("a pump without rows") << Cambio([](QList<QByteArray> &l) {
        l.insert(PrimeraBomba + NumBombas - 1, "Z100;A999;9999;Z100;Ford;10.00;60.00;28.00;42.00");
    }) << PrimeraBomba + NumBombas << "Codigo" << "«Z100» no tiene filas";
    QTest::newRow("not a catalogue") << Cambio([](QList<QByteArray> &l) {
        l = {"Codigo;RefDolz", "E104;A954"};
    }) << 1 << "" << "no es un catálogo";
    QTest::newRow("binary") << Cambio([](QList<QByteArray> &l) {
        QByteArray bytes(4096, '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 73 + 11) % 256);
        l = {bytes};
    }) << 1 << "" << "no es un catálogo";
    QTest::newRow("only the first line") << Cambio([](QList<QByteArray> &l) { l = {l.front()}; }) << 2 << ""
                                         << "acaba antes de la cabecera";
    QTest::newRow("empty") << Cambio([](QList<QByteArray> &l) { l.clear(); }) << 1 << "" << "no es un catálogo";
    QTest::newRow("50 MB") << Cambio([](QList<QByteArray> &l) {
        const QByteArray fila = l.back();
        while (l.size() * fila.size() < 50 * 1024 * 1024)
            l.append(fila);
    }) << 0 << "" << "ocupa más de 4 MB";
}

// A file with one thing wrong is refused whole, its first fault naming the
// line and the column; nothing of it is given.
void TestArchivoCatalogo::malos()
{
    QFETCH(Cambio, cambio);
    QFETCH(int, linea);
    QFETCH(QString, columna);
    QFETCH(QString, motivo);
    QList<QByteArray> lineas = lineasIncorporadas();
    cambio(lineas);
    const ArchivoCatalogo::Lectura lectura = ArchivoCatalogo::Leer(lineas.isEmpty() ? QByteArray() : unir(lineas));
    QVERIFY(!lectura.fallos.isEmpty());
    const ArchivoCatalogo::Fallo &primero = lectura.fallos.front();
    QVERIFY2(primero.linea == linea && primero.columna == columna && primero.motivo.contains(motivo),
             qPrintable(ArchivoCatalogo::Texto(primero)));
    QVERIFY(lectura.catalogo.bombas.isEmpty() && lectura.catalogo.equivalencias.isEmpty());
}

void TestArchivoCatalogo::aLoSumoDiezFallosMostrados()
{
    QList<QByteArray> lineas = lineasIncorporadas();
    for (int n = PrimeraBomba; n < PrimeraBomba + 12; ++n)
        celda(n, 5, "1,00")(lineas);
    const ArchivoCatalogo::Lectura lectura = ArchivoCatalogo::Leer(unir(lineas));
    QCOMPARE(lectura.fallos.size(), 12);
    QCOMPARE(lectura.fallos.back().linea, PrimeraBomba + 11);
    QCOMPARE(ArchivoCatalogo::Texto(lectura.fallos.front()),
             QStringLiteral("Línea 5, columna Coste: precio «1,00» no válido: cifras, un punto y dos decimales, "
                            "como 12.40"));
}

void TestArchivoCatalogo::cambios_data()
{
    QTest::addColumn<Cambio>("cambio");
    QTest::addColumn<QString>("resumen");
    const QString incorporada = ArchivoCatalogo::FechaLegible(CatalogoEnUso::Incorporado().fecha);
    const QString antes = QStringLiteral("(antes: %1)").arg(incorporada);
    const int fila = lineaDe("AUDI;030121055S;E131");

    QTest::newRow("nothing") << Cambio([](QList<QByteArray> &) {})
                             << QStringLiteral("Catálogo de %1: 29 bombas, 997 referencias %2. Cambian 0 precios, "
                                               "0 referencias nuevas, 0 quitadas.").arg(incorporada, antes);
    QTest::newRow("new date, a pump's cost and the two prices made from it") << Cambio([](QList<QByteArray> &l) {
        celda(2, 1, "2027-02-01")(l);
        celda(PrimeraBomba, 5, "13.00")(l);
        celda(PrimeraBomba, 7, "36.40")(l);
        celda(PrimeraBomba, 8, "54.60")(l);
    }) << QStringLiteral("Catálogo de 01/02/2027: 29 bombas, 997 referencias %1. Cambian 3 precios, "
                         "0 referencias nuevas, 0 quitadas.").arg(antes);
    QTest::newRow("a reference written anew") << celda(fila, 1, "030121055T")
                                              << QStringLiteral("Catálogo de %1: 29 bombas, 997 referencias %2. "
                                                                "Cambian 0 precios, 1 referencias nuevas, 1 quitadas.")
                                                     .arg(incorporada, antes);
    QTest::newRow("two rows more, one less") << Cambio([fila](QList<QByteArray> &l) {
        l.removeAt(fila - 1);
        l.insert(fila, "SKF;VKPC81000;E131");
        l.insert(fila, "GATES;WP0001;E131");
    }) << QStringLiteral("Catálogo de %1: 29 bombas, 998 referencias %2. Cambian 0 precios, 2 referencias nuevas, "
                         "1 quitadas.").arg(incorporada, antes);
}

void TestArchivoCatalogo::cambios()
{
    QFETCH(Cambio, cambio);
    QFETCH(QString, resumen);
    QList<QByteArray> lineas = lineasIncorporadas();
    cambio(lineas);
    const ArchivoCatalogo::Lectura lectura = ArchivoCatalogo::Leer(unir(lineas));
    QVERIFY2(lectura.fallos.isEmpty(), qPrintable(ArchivoCatalogo::Texto(lectura.fallos.value(0))));
    QCOMPARE(ArchivoCatalogo::Resumen(CatalogoEnUso::Incorporado(), lectura.catalogo), resumen);
}

// A catalogue in use changes every lookup, the search by key and the close
// references included, and the pump catalogue's records; the built-in one
// gives them back.
void TestArchivoCatalogo::enUso()
{
    QList<QByteArray> lineas = lineasIncorporadas();
    for (QByteArray &l : lineas)
        l.replace(";030121055S;", ";030121055T;");
    celda(PrimeraBomba, 5, "20.00")(lineas);
    celda(PrimeraBomba, 7, "56.00")(lineas);
    celda(PrimeraBomba, 8, "84.00")(lineas);
    // One pump less: its row of the pump table and its run of references.
    const QByteArray ultima = lineas[PrimeraBomba + NumBombas - 2].split(';').front();
    lineas.removeAt(PrimeraBomba + NumBombas - 2);
    lineas.erase(std::remove_if(lineas.begin() + PrimeraBomba + NumBombas - 1, lineas.end(),
                                [&ultima](const QByteArray &l) { return l.endsWith(';' + ultima); }),
                 lineas.end());
    const ArchivoCatalogo::Lectura lectura = ArchivoCatalogo::Leer(unir(lineas));
    QVERIFY2(lectura.fallos.isEmpty(), qPrintable(ArchivoCatalogo::Texto(lectura.fallos.value(0))));

    const auto comprobar = [&ultima](bool cargado) {
        QCOMPARE(UBuscarBomba::BuscarCodigo(QStringLiteral("030121055S")), cargado ? QString() : QStringLiteral("E131"));
        QCOMPARE(UBuscarBomba::BuscarCodigo(QStringLiteral("030121055T")), cargado ? QStringLiteral("E131") : QString());
        QCOMPARE(UBuscarBomba::BuscarReferencia(QStringLiteral("030 121 055 t")).referencia,
                 cargado ? QStringLiteral("030121055T") : QString());
        QCOMPARE(UBuscarBomba::ReferenciasParecidas(QStringLiteral("030121055X")).contains(u"030121055T"), cargado);
        QCOMPARE(UBuscarBomba::BuscarCodigo(QString::fromLatin1(ultima)).isEmpty(), cargado);
        QCOMPARE(UBuscarBomba::BombasDeReferencia(QStringLiteral("030121055T")),
                 cargado ? QStringList{QStringLiteral("E131")} : QStringList());
        QSet<QString> deMarcas;
        for (const QString &marca : MarcasDeLaCaja())
            deMarcas.unite(CodigosDeMarcaCoche(marca));
        QCOMPARE(deMarcas.contains(QString::fromLatin1(ultima)), !cargado);
        QCOMPARE(UBuscarBomba::EqReferencia.size(), std::size_t(UBuscarBomba::EqCodigo.size()));
        CatalogoBombas catalogo(CatalogoEnUso::Bombas());
        catalogo.CargarBombas();
        QCOMPARE(catalogo.NumRegistros(), cargado ? NumBombas - 1 : NumBombas);
        long double coste = 0, pvp = 0, intercambio = 0, internet = 0;
        QString dolz, airtex, kvr;
        catalogo.DatosBomba(QString::fromUtf8(BombasIncorporadas[0].codigo), coste, pvp, intercambio, dolz, airtex,
                            kvr, internet);
        QCOMPARE(coste, cargado ? 20.00L : BombasIncorporadas[0].coste);
    };
    comprobar(false);
    CatalogoEnUso::Usar(lectura.catalogo);
    QVERIFY(!CatalogoEnUso::EsIncorporado());
    comprobar(true);
    QCOMPARE(UBuscarBomba::EqReferencia.size(), std::size_t(lectura.catalogo.equivalencias.size()));
    CatalogoEnUso::UsarIncorporado();
    comprobar(false);
    QCOMPARE(UBuscarBomba::EqReferencia.size(), std::size_t(NumEquivalencias));
}

QTEST_GUILESS_MAIN(TestArchivoCatalogo)
#include "tst_archivo_catalogo.moc"

// The built-in content, checked on the compiled tables: the cross-reference
// table as a fill leaves it, and the catalogue constants. Two groups: rules
// that hold for any valid catalogue (tabla, catalogo), and the figures of the
// content shipped today (contenidoEntregado), which an edit of the CSV files
// may change and then updates with them. Each figure is computed as text, so
// a failure shows the figure's name, what the content holds and what it
// should hold.
#include "catalogue/BombaConst.h"
#include "catalogue/MarcasCoche.h"
#include "catalogue/UBuscarBomba.h"

#include <QMap>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct Fila
{
    QString marca;
    QString referencia;
    QString codigo;
};

struct Tramo
{
    QString codigo;
    qsizetype inicio;
    qsizetype filas;
};

struct Registro
{
    QString codigo;
    QString refDolz;
    QString refAirtex;
    QString refKVR;
    QString aplicaciones;
    std::array<long double, 4> precios; // Coste, PVPDolz, PrecioIntercambio, PrecioInternet
};

struct Contenido
{
    QList<Fila> filas;
    QList<Tramo> tramos;
    QList<Registro> registros;
};

enum Precio { Coste, PVPDolz, PrecioIntercambio, PrecioInternet };

const QStringList marcasVag{"AUDI", "SEAT", "SKODA", "VOLKSWAGEN"};
const QStringList marcasBombaVariosCodigos{"BUGATTI", "DELPHI", "QUINTON HAZELL", "SALERI", "SKF", "VALEO"};

Contenido leerContenido()
{
    Contenido c;
    UBuscarBomba::LlenarEquivalencias();
    for (std::size_t i = 0; i < UBuscarBomba::EqMarca.size(); ++i)
        c.filas.append({UBuscarBomba::EqMarca[i], UBuscarBomba::EqReferencia[i], UBuscarBomba::EqCodigo[i]});
    for (qsizetype i = 0; i < c.filas.size(); ++i) {
        if (i == 0 || c.filas[i].codigo != c.filas[i - 1].codigo)
            c.tramos.append({c.filas[i].codigo, i, 0});
        ++c.tramos.last().filas;
    }
    for (const BombaConst &b : BombasIncorporadas)
        c.registros.append({QString::fromUtf8(b.codigo), QString::fromUtf8(b.refDolz),
                            QString::fromUtf8(b.refAirtex), QString::fromUtf8(b.refKVR),
                            QString::fromUtf8(b.aplicaciones),
                            {b.coste, b.pvpDolz, b.precioIntercambio, b.precioInternet}});
    return c;
}

// --- how figures are written ---------------------------------------------

QString recuento(const QMap<QString, int> &porClave)
{
    QStringList partes;
    for (auto it = porClave.cbegin(); it != porClave.cend(); ++it)
        partes.append(QStringLiteral("%1 %2").arg(it.key()).arg(it.value()));
    return partes.join(u", ");
}

QString rango(qsizetype menor, qsizetype mayor)
{
    return QStringLiteral("%1..%2").arg(menor).arg(mayor);
}

qint64 centimos(long double euros)
{
    return std::llround(euros * 100);
}

QString euros(qint64 centimos)
{
    return QStringLiteral("%1.%2").arg(centimos / 100).arg(centimos % 100, 2, 10, QLatin1Char('0'));
}

// The first few offenders, enough to find them in the CSV files.
QString infractores(const QStringList &lista)
{
    return lista.size() <= 5 ? lista.join(u"; ") : lista.mid(0, 5).join(u"; ") + QStringLiteral("; ...");
}

// --- facts about rows and references ----------------------------------------

bool soloDigitos(const QString &texto)
{
    return !texto.isEmpty() && std::all_of(texto.cbegin(), texto.cend(), [](QChar ch) { return ch.isDigit(); });
}

QString formaCodigo(const QString &codigo)
{
    QString forma;
    for (QChar ch : codigo)
        forma += ch >= u'A' && ch <= u'Z' ? u'A' : ch >= u'0' && ch <= u'9' ? u'9' : ch;
    return forma;
}

QMap<QString, QList<qsizetype>> filasPorReferencia(const Contenido &c)
{
    QMap<QString, QList<qsizetype>> mapa;
    for (qsizetype i = 0; i < c.filas.size(); ++i)
        mapa[c.filas[i].referencia].append(i);
    return mapa;
}

QSet<QString> codigosDe(const Contenido &c, const QList<qsizetype> &filas)
{
    QSet<QString> codigos;
    for (qsizetype i : filas)
        codigos.insert(c.filas[i].codigo);
    return codigos;
}

QSet<QString> marcasDe(const Contenido &c, const QList<qsizetype> &filas)
{
    QSet<QString> marcas;
    for (qsizetype i : filas)
        marcas.insert(c.filas[i].marca);
    return marcas;
}

// References held by more than one row, with their rows.
QList<QList<qsizetype>> compartidas(const Contenido &c)
{
    QList<QList<qsizetype>> lista;
    for (const QList<qsizetype> &filas : filasPorReferencia(c))
        if (filas.size() > 1)
            lista.append(filas);
    return lista;
}

int compartidasDeUnCodigoBajo(const Contenido &c, const QStringList &marcas)
{
    int n = 0;
    const QSet<QString> permitidas(marcas.cbegin(), marcas.cend());
    for (const QList<qsizetype> &filas : compartidas(c)) {
        const QSet<QString> suyas = marcasDe(c, filas);
        if (codigosDe(c, filas).size() == 1 && suyas.size() > 1 && permitidas.contains(suyas))
            ++n;
    }
    return n;
}

QList<QList<qsizetype>> deVariosCodigos(const Contenido &c)
{
    QList<QList<qsizetype>> lista;
    for (const QList<qsizetype> &filas : compartidas(c))
        if (codigosDe(c, filas).size() > 1)
            lista.append(filas);
    return lista;
}

QStringList nombresAplicaciones(const Contenido &c)
{
    QSet<QString> nombres;
    for (const Registro &r : c.registros)
        for (const QString &nombre : r.aplicaciones.split(QStringLiteral(", ")))
            nombres.insert(nombre);
    QStringList lista(nombres.cbegin(), nombres.cend());
    lista.sort();
    return lista;
}

QString rangoPrecio(const Contenido &c, Precio precio)
{
    qint64 menor = std::numeric_limits<qint64>::max();
    qint64 mayor = std::numeric_limits<qint64>::min();
    for (const Registro &r : c.registros) {
        menor = std::min(menor, centimos(r.precios[precio]));
        mayor = std::max(mayor, centimos(r.precios[precio]));
    }
    return euros(menor) + QStringLiteral("..") + euros(mayor);
}

// Cents of x 1.5 with half a cent going to the even neighbour.
qint64 porUnoCincoPar(qint64 centimos)
{
    const qint64 triple = 3 * centimos;
    if (triple % 2 == 0)
        return triple / 2;
    const qint64 bajo = triple / 2;
    return bajo % 2 == 0 ? bajo : bajo + 1;
}

using Cifra = QString (*)(const Contenido &);

} // namespace

Q_DECLARE_METATYPE(Cifra)

class TestContenido : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_contenido = leerContenido(); }
    // Rules that any valid catalogue meets.
    void tabla_data();
    void tabla() { comprobar(); }
    void catalogo_data();
    void catalogo() { comprobar(); }
    // The shipped content's own figures.
    void contenidoEntregado_data();
    void contenidoEntregado()
    {
        QFETCH(Cifra, cifra);
        QFETCH(QString, esperada);
        const QString tiene = cifra(m_contenido);
        QVERIFY2(tiene == esperada,
                 qPrintable(QStringLiteral("the shipped content changed: update these figures with it "
                                           "(contenidoEntregado_data). Now \"%1\", written \"%2\"")
                                .arg(tiene, esperada)));
    }

private:
    void comprobar()
    {
        QFETCH(Cifra, cifra);
        QFETCH(QString, esperada);
        QCOMPARE(cifra(m_contenido), esperada);
    }

    Contenido m_contenido;
};

void TestContenido::tabla_data()
{
    QTest::addColumn<Cifra>("cifra");
    QTest::addColumn<QString>("esperada");

    QTest::newRow("fill equals the built-in rows") << +[](const Contenido &c) {
        QStringList malas;
        for (std::size_t i = 0; i < EquivalenciasIncorporadas.size(); ++i) {
            const EquivalenciaConst &e = EquivalenciasIncorporadas[i];
            const Fila &f = c.filas[static_cast<qsizetype>(i)];
            if (f.marca != QString::fromUtf8(e.marca) || f.referencia != QString::fromUtf8(e.referencia)
                || f.codigo != QString::fromUtf8(e.codigo))
                malas.append(QString::number(i));
        }
        return infractores(malas);
    } << "";
    QTest::newRow("no cell empty or beginning or ending with a blank") << +[](const Contenido &c) {
        QStringList malas;
        for (const Fila &f : c.filas)
            for (const QString &celda : {f.marca, f.referencia, f.codigo})
                if (celda.isEmpty() || celda.front().unicode() <= 32 || celda.back().unicode() <= 32)
                    malas.append(QStringLiteral("[%1]").arg(celda));
        return infractores(malas);
    } << "";
    QTest::newRow("references and codes: A-Z, 0-9, hyphen, slash") << +[](const Contenido &c) {
        QStringList malas;
        for (const Fila &f : c.filas)
            for (const QString &celda : {f.referencia, f.codigo})
                for (QChar ch : celda)
                    if (!((ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') || ch == u'-' || ch == u'/'))
                        malas.append(celda);
        return infractores(malas);
    } << "";
    QTest::newRow("brands: capitals and blanks, 2..14 characters") << +[](const Contenido &c) {
        QSet<QString> malas;
        for (const Fila &f : c.filas) {
            const bool forma = f.marca == u"Saleri SIL"
                || std::all_of(f.marca.cbegin(), f.marca.cend(),
                               [](QChar ch) { return (ch >= u'A' && ch <= u'Z') || ch == u' '; });
            if (!forma || f.marca.size() < 2 || f.marca.size() > 14)
                malas.insert(f.marca);
        }
        return infractores(QStringList(malas.cbegin(), malas.cend()));
    } << "";
    QTest::newRow("run order neither alphabetical nor the catalogue's") << +[](const Contenido &c) {
        QStringList orden, catalogo;
        for (const Tramo &t : c.tramos)
            orden.append(t.codigo);
        for (const Registro &r : c.registros)
            catalogo.append(r.codigo);
        QStringList alfabetico = orden;
        alfabetico.sort();
        return orden == alfabetico ? QStringLiteral("alphabetical")
            : orden == catalogo    ? QStringLiteral("catalogue order")
                                   : QStringLiteral("own order");
    } << "own order";
    QTest::newRow("each run begins with its KVR row") << +[](const Contenido &c) {
        QStringList malos;
        for (const Tramo &t : c.tramos) {
            const Fila &f = c.filas[t.inicio];
            if (f.marca != u"KVR" || f.referencia != t.codigo)
                malos.append(t.codigo);
        }
        return infractores(malos);
    } << "";
    QTest::newRow("no other row has a code as reference") << +[](const Contenido &c) {
        QSet<QString> codigos;
        for (const Registro &r : c.registros)
            codigos.insert(r.codigo);
        QStringList malas;
        for (qsizetype i = 0; i < c.filas.size(); ++i)
            if (codigos.contains(c.filas[i].referencia) && c.filas[i].marca != u"KVR")
                malas.append(QString::number(i));
        return infractores(malas);
    } << "";
    QTest::newRow("one DOLZ row per run, the catalogue's RefDolz") << +[](const Contenido &c) {
        QStringList malos;
        for (const Tramo &t : c.tramos) {
            QStringList dolz;
            for (qsizetype i = t.inicio; i < t.inicio + t.filas; ++i)
                if (c.filas[i].marca == u"DOLZ")
                    dolz.append(c.filas[i].referencia);
            const auto r = std::find_if(c.registros.cbegin(), c.registros.cend(),
                                        [&t](const Registro &r) { return r.codigo == t.codigo; });
            if (r == c.registros.cend() || dolz != QStringList{r->refDolz})
                malos.append(t.codigo);
        }
        return infractores(malos);
    } << "";
    QTest::newRow("each run lists the catalogue's RefAirtex, AIRTEX rows four digits") << +[](const Contenido &c) {
        QStringList malos;
        for (const Tramo &t : c.tramos) {
            QStringList airtex;
            for (qsizetype i = t.inicio; i < t.inicio + t.filas; ++i)
                if (c.filas[i].marca == u"AIRTEX")
                    airtex.append(c.filas[i].referencia);
            const auto r = std::find_if(c.registros.cbegin(), c.registros.cend(),
                                        [&t](const Registro &r) { return r.codigo == t.codigo; });
            const bool forma = std::all_of(airtex.cbegin(), airtex.cend(),
                                           [](const QString &a) { return a.size() == 4 && soloDigitos(a); });
            if (r == c.registros.cend() || !airtex.contains(r->refAirtex) || !forma)
                malos.append(t.codigo);
        }
        return infractores(malos);
    } << "";
    QTest::newRow("slash rows: the row before, then four characters") << +[](const Contenido &c) {
        QStringList malas;
        for (qsizetype i = 1; i < c.filas.size(); ++i) {
            const QStringList partes = c.filas[i].referencia.split(u'/');
            if (partes.size() > 1
                && (partes.size() != 2 || partes[1].size() != 4 || c.filas[i - 1].referencia != partes[0]
                    || c.filas[i - 1].codigo != c.filas[i].codigo))
                malas.append(c.filas[i].referencia);
        }
        return infractores(malas);
    } << "";
    QTest::newRow("codes are the catalogue's keys") << +[](const Contenido &c) {
        QSet<QString> tabla, catalogo;
        for (const Fila &f : c.filas)
            tabla.insert(f.codigo);
        for (const Registro &r : c.registros)
            catalogo.insert(r.codigo);
        return infractores((tabla - catalogo).values() + (catalogo - tabla).values());
    } << "";
    QTest::newRow("one contiguous run per code") << +[](const Contenido &c) {
        QSet<QString> vistos;
        QStringList repetidos;
        for (const Tramo &t : c.tramos)
            if (vistos.contains(t.codigo))
                repetidos.append(t.codigo);
            else
                vistos.insert(t.codigo);
        return infractores(repetidos);
    } << "";
}

void TestContenido::catalogo_data()
{
    QTest::addColumn<Cifra>("cifra");
    QTest::addColumn<QString>("esperada");

    QTest::newRow("RefKVR equals Codigo") << +[](const Contenido &c) {
        QStringList malos;
        for (const Registro &r : c.registros)
            if (r.refKVR != r.codigo)
                malos.append(r.codigo);
        return infractores(malos);
    } << "";
    QTest::newRow("records naming no make of the make box") << +[](const Contenido &c) {
        QStringList malos;
        for (const Registro &r : c.registros) {
            const QStringList nombres = r.aplicaciones.split(QStringLiteral(", "));
            if (std::none_of(nombres.cbegin(), nombres.cend(),
                             [](const QString &n) { return MarcasCoche.contains(n); }))
                malos.append(r.codigo);
        }
        return infractores(malos);
    } << "";
    QTest::newRow("box makes inside another name") << +[](const Contenido &c) {
        QStringList malas;
        for (const QString &caja : MarcasCoche)
            for (const QString &nombre : nombresAplicaciones(c))
                if (nombre.toUpper() != caja.toUpper() && nombre.toUpper().contains(caja.toUpper()))
                    malas.append(caja + QStringLiteral(" in ") + nombre);
        return infractores(malas);
    } << "";
    QTest::newRow("prices in whole cents, none in whole euros") << +[](const Contenido &c) {
        QStringList malos;
        for (const Registro &r : c.registros)
            for (long double precio : r.precios)
                if (precio != static_cast<long double>(centimos(precio)) / 100 || centimos(precio) % 100 == 0)
                    malos.append(r.codigo);
        return infractores(malos);
    } << "";
    QTest::newRow("PrecioIntercambio is Coste x 2.8, never half a cent") << +[](const Contenido &c) {
        QStringList malos;
        for (const Registro &r : c.registros) {
            const qint64 por28 = 28 * centimos(r.precios[Coste]); // tenths of a cent
            if (por28 % 10 == 5 || centimos(r.precios[PrecioIntercambio]) != (por28 + 5) / 10)
                malos.append(r.codigo);
        }
        return infractores(malos);
    } << "";
    QTest::newRow("PrecioInternet is PrecioIntercambio x 1.5, half a cent to the even one")
        << +[](const Contenido &c) {
               QStringList malos;
               for (const Registro &r : c.registros)
                   if (centimos(r.precios[PrecioInternet]) != porUnoCincoPar(centimos(r.precios[PrecioIntercambio])))
                       malos.append(r.codigo);
               return infractores(malos);
           } << "";
    QTest::newRow("Coste < PrecioIntercambio < PrecioInternet < PVPDolz") << +[](const Contenido &c) {
        QStringList malos;
        for (const Registro &r : c.registros)
            if (!(r.precios[Coste] < r.precios[PrecioIntercambio]
                  && r.precios[PrecioIntercambio] < r.precios[PrecioInternet]
                  && r.precios[PrecioInternet] < r.precios[PVPDolz]))
                malos.append(r.codigo);
        return infractores(malos);
    } << "";
    QTest::newRow("codes distinct, of the three forms") << +[](const Contenido &c) {
        QSet<QString> vistos;
        QStringList malos;
        for (const Registro &r : c.registros) {
            const QString forma = formaCodigo(r.codigo);
            if (vistos.contains(r.codigo) || (forma != u"A999" && forma != u"AA999" && forma != u"A999-9"))
                malos.append(r.codigo);
            vistos.insert(r.codigo);
        }
        return infractores(malos);
    } << "";
    QTest::newRow("RefDolz and RefAirtex: forms, each distinct") << +[](const Contenido &c) {
        QSet<QString> dolz, airtex;
        QStringList malos;
        for (const Registro &r : c.registros) {
            if (formaCodigo(r.refDolz) != u"A999" || r.refAirtex.size() != 4 || !soloDigitos(r.refAirtex)
                || dolz.contains(r.refDolz) || airtex.contains(r.refAirtex))
                malos.append(r.codigo);
            dolz.insert(r.refDolz);
            airtex.insert(r.refAirtex);
        }
        return infractores(malos);
    } << "";
    QTest::newRow("application texts: makes joined by a comma and a blank") << +[](const Contenido &c) {
        QStringList malos;
        for (const Registro &r : c.registros)
            for (const QString &nombre : r.aplicaciones.split(QStringLiteral(", ")))
                if (nombre.isEmpty() || nombre.trimmed() != nombre || nombre.contains(u','))
                    malos.append(r.codigo);
        return infractores(malos);
    } << "";
    QTest::newRow("make box: 40 makes, alphabetical but Mercedes before Mazda") << +[](const Contenido &) {
        QStringList orden = MarcasCoche;
        const qsizetype mercedes = orden.indexOf(QStringLiteral("Mercedes"));
        if (mercedes < 0 || orden.value(mercedes + 1) != u"Mazda")
            return QStringLiteral("Mercedes not just before Mazda");
        orden.swapItemsAt(mercedes, mercedes + 1);
        QStringList alfabetico = orden;
        alfabetico.sort();
        return QStringLiteral("%1 makes, %2")
            .arg(orden.size())
            .arg(orden == alfabetico ? QStringLiteral("in order") : QStringLiteral("out of order"));
    } << "40 makes, in order";
}

// The figures of the content shipped in catalogue/*.csv: counts, ranges and
// lists that any edit of the files may change, a price update included.
void TestContenido::contenidoEntregado_data()
{
    QTest::addColumn<Cifra>("cifra");
    QTest::addColumn<QString>("esperada");

    // The cross-reference table.
    QTest::newRow("rows") << +[](const Contenido &c) { return QString::number(c.filas.size()); } << "997";
    QTest::newRow("rows per brand") << +[](const Contenido &c) {
        QMap<QString, int> porMarca;
        for (const Fila &f : c.filas)
            ++porMarca[f.marca];
        return recuento(porMarca);
    } << recuento({{"SEAT", 96}, {"SKODA", 96}, {"VOLKSWAGEN", 96}, {"AUDI", 91}, {"FORD", 47},
                   {"QUINTON HAZELL", 32}, {"AIRTEX", 30}, {"SALERI", 30}, {"DOLZ", 29}, {"KVR", 29},
                   {"SKF", 27}, {"VALEO", 27}, {"RENAULT", 25}, {"METELLI", 23}, {"GRAF", 22}, {"OPEL", 21},
                   {"BUGATTI", 20}, {"RUVILLE", 20}, {"DELPHI", 19}, {"CITROEN", 15}, {"PEUGEOT", 15},
                   {"SASIC", 14}, {"SUZUKI", 13}, {"VAUXHALL", 13}, {"HEPU", 12}, {"FIAT", 10}, {"VOLVO", 10},
                   {"FIRST LINE", 7}, {"LANCIA", 7}, {"NISSAN", 7}, {"MAZDA", 6}, {"OPEL VAN", 6}, {"SAAB", 5},
                   {"CHRYSLER", 4}, {"DACIA", 4}, {"DODGE", 4}, {"GGT", 4}, {"JEEP", 4}, {"MITSUBISHI", 4},
                   {"KWP", 3}, {"RENAULT VAN", 3}, {"ROVER", 3}, {"TEMOT", 3}, {"AUTEX", 2}, {"CONTITECH", 2},
                   {"GATES", 2}, {"HUTCHINSON", 2}, {"HYUNDAI", 2}, {"IDROMEC", 2}, {"MEYLE", 2},
                   {"NISSAN VAN", 2}, {"SACHS", 2}, {"TOYOTA", 2}, {"AISIN", 1}, {"ALFA ROMEO", 1},
                   {"AQUAPLUS", 1}, {"BOSCH", 1}, {"CADILLAC", 1}, {"CIFAM", 1}, {"GENERAL MOTORS", 1},
                   {"GERI", 1}, {"GK", 1}, {"GP", 1}, {"HERTH", 1}, {"HK", 1}, {"HONDA", 1}, {"LADA", 1},
                   {"MINI", 1}, {"OPTIMAL", 1}, {"PEX", 1}, {"SWAG", 1}, {"Saleri SIL", 1}, {"TRISCAN", 1},
                   {"VEMO", 1}});
    QTest::newRow("run sizes") << +[](const Contenido &c) {
        QList<qsizetype> tamanos;
        for (const Tramo &t : c.tramos)
            tamanos.append(t.filas);
        std::sort(tamanos.begin(), tamanos.end());
        return rango(tamanos.first(), tamanos.last())
            + QStringLiteral(", median %1").arg(tamanos[tamanos.size() / 2]);
    } << "12..86, median 26";
    QTest::newRow("code forms") << +[](const Contenido &c) {
        QMap<QString, int> formas;
        for (const Tramo &t : c.tramos)
            ++formas[formaCodigo(t.codigo)];
        return recuento(formas);
    } << "A999 21, A999-9 2, AA999 6";
    QTest::newRow("reference lengths") << +[](const Contenido &c) {
        qsizetype menor = 1000, mayor = 0;
        for (const Fila &f : c.filas) {
            menor = std::min(menor, f.referencia.size());
            mayor = std::max(mayor, f.referencia.size());
        }
        return rango(menor, mayor);
    } << "4..13";
    QTest::newRow("references of 13 characters") << +[](const Contenido &c) {
        QMap<QString, int> porMarca;
        for (const Fila &f : c.filas)
            if (f.referencia.size() == 13)
                ++porMarca[f.marca];
        return recuento(porMarca);
    } << "FORD 1, SUZUKI 2";
    QTest::newRow("digits-only rows") << +[](const Contenido &c) {
        return QString::number(std::count_if(c.filas.cbegin(), c.filas.cend(),
                                              [](const Fila &f) { return soloDigitos(f.referencia); }));
    } << "287";
    QTest::newRow("hyphen rows by brand") << +[](const Contenido &c) {
        QMap<QString, int> porMarca;
        for (const Fila &f : c.filas)
            if (f.referencia.contains(u'-'))
                ++porMarca[f.marca];
        return recuento(porMarca);
    } << "KVR 2, MAZDA 3, METELLI 4, NISSAN 5, NISSAN VAN 2, SUZUKI 8, TEMOT 3, TOYOTA 2, VOLVO 4";
    QTest::newRow("slash rows by brand") << +[](const Contenido &c) {
        QMap<QString, int> porMarca;
        for (const Fila &f : c.filas)
            if (f.referencia.contains(u'/'))
                ++porMarca[f.marca];
        return recuento(porMarca);
    } << "QUINTON HAZELL 1, SALERI 2";
    QTest::newRow("slash prefixes found again under a later code") << +[](const Contenido &c) {
        int n = 0;
        for (qsizetype i = 0; i < c.filas.size(); ++i) {
            if (!c.filas[i].referencia.contains(u'/'))
                continue;
            const QString antes = c.filas[i].referencia.section(u'/', 0, 0);
            for (qsizetype j = i + 1; j < c.filas.size(); ++j) {
                if (c.filas[j].referencia == antes && c.filas[j].codigo != c.filas[i].codigo) {
                    ++n;
                    break;
                }
            }
        }
        return QString::number(n);
    } << "2";
    QTest::newRow("SUZUKI references written with and without the hyphen, under other codes")
        << +[](const Contenido &c) {
               const QMap<QString, QList<qsizetype>> porReferencia = filasPorReferencia(c);
               int n = 0;
               for (auto it = porReferencia.cbegin(); it != porReferencia.cend(); ++it) {
                   const QString sinGuion = QString(it.key()).remove(u'-');
                   if (sinGuion == it.key() || !porReferencia.contains(sinGuion))
                       continue;
                   const QList<qsizetype> otras = porReferencia.value(sinGuion);
                   if (marcasDe(c, it.value()) == QSet<QString>{"SUZUKI"}
                       && marcasDe(c, otras) == QSet<QString>{"SUZUKI"}
                       && !codigosDe(c, it.value()).intersects(codigosDe(c, otras)))
                       ++n;
               }
               return QString::number(n);
           } << "2";
    QTest::newRow("distinct references") << +[](const Contenido &c) {
        return QString::number(filasPorReferencia(c).size());
    } << "606";
    QTest::newRow("references in more than one row") << +[](const Contenido &c) {
        return QString::number(compartidas(c).size());
    } << "173";
    QTest::newRow("rows of those references") << +[](const Contenido &c) {
        qsizetype n = 0;
        for (const QList<qsizetype> &filas : compartidas(c))
            n += filas.size();
        return QString::number(n);
    } << "564";
    QTest::newRow("shared references with one code") << +[](const Contenido &c) {
        return QString::number(compartidas(c).size() - deVariosCodigos(c).size());
    } << "158";
    QTest::newRow("... under the VAG makes") << +[](const Contenido &c) {
        return QString::number(compartidasDeUnCodigoBajo(c, marcasVag));
    } << "83";
    QTest::newRow("... under CITROEN and PEUGEOT") << +[](const Contenido &c) {
        return QString::number(compartidasDeUnCodigoBajo(c, {"CITROEN", "PEUGEOT"}));
    } << "12";
    QTest::newRow("... under GRAF and METELLI") << +[](const Contenido &c) {
        return QString::number(compartidasDeUnCodigoBajo(c, {"GRAF", "METELLI"}));
    } << "15";
    QTest::newRow("references under two or three codes") << +[](const Contenido &c) {
        qsizetype menor = 1000, mayor = 0;
        const QList<QList<qsizetype>> varios = deVariosCodigos(c);
        for (const QList<qsizetype> &filas : varios) {
            menor = std::min(menor, codigosDe(c, filas).size());
            mayor = std::max(mayor, codigosDe(c, filas).size());
        }
        return QStringLiteral("%1, under %2 codes").arg(varios.size()).arg(rango(menor, mayor));
    } << "15, under 2..3 codes";
    QTest::newRow("... by brand") << +[](const Contenido &c) {
        const QSet<QString> deBomba(marcasBombaVariosCodigos.cbegin(), marcasBombaVariosCodigos.cend());
        int bomba = 0, renaultDacia = 0;
        QSet<QString> marcasBomba;
        for (const QList<qsizetype> &filas : deVariosCodigos(c)) {
            const QSet<QString> marcas = marcasDe(c, filas);
            if (deBomba.contains(marcas)) {
                ++bomba;
                marcasBomba.unite(marcas);
            } else if (marcas == QSet<QString>{"RENAULT", "DACIA"} && codigosDe(c, filas).size() == 2) {
                ++renaultDacia;
            }
        }
        return QStringLiteral("pump makers %1 (%2 of the six brands), RENAULT and DACIA %3")
            .arg(bomba)
            .arg(marcasBomba.size())
            .arg(renaultDacia);
    } << "pump makers 13 (6 of the six brands), RENAULT and DACIA 2";
    QTest::newRow("rows entered twice") << +[](const Contenido &c) {
        QMap<QString, int> vistas, repetidas;
        for (const Fila &f : c.filas) {
            const QString clave = f.marca + u';' + f.referencia + u';' + f.codigo;
            if (++vistas[clave] > 1)
                ++repetidas[f.marca];
        }
        return recuento(repetidas);
    } << "SEAT 1, SKODA 1";
    QTest::newRow("codes in the table") << +[](const Contenido &c) {
        QSet<QString> codigos;
        for (const Fila &f : c.filas)
            codigos.insert(f.codigo);
        return QString::number(codigos.size());
    } << "29";
    QTest::newRow("runs") << +[](const Contenido &c) { return QString::number(c.tramos.size()); } << "29";

    // The pump catalogue.
    QTest::newRow("records") << +[](const Contenido &c) { return QString::number(c.registros.size()); } << "29";
    QTest::newRow("code forms, all distinct") << +[](const Contenido &c) {
        QMap<QString, int> formas;
        QSet<QString> distintos;
        for (const Registro &r : c.registros) {
            ++formas[formaCodigo(r.codigo)];
            distintos.insert(r.codigo);
        }
        return recuento(formas) + QStringLiteral("; %1 distinct").arg(distintos.size());
    } << "A999 21, A999-9 2, AA999 6; 29 distinct";
    QTest::newRow("RefDolz and RefAirtex: forms, distinct") << +[](const Contenido &c) {
        QSet<QString> dolz, airtex;
        QStringList malos;
        for (const Registro &r : c.registros) {
            dolz.insert(r.refDolz);
            airtex.insert(r.refAirtex);
            if (formaCodigo(r.refDolz) != u"A999" || r.refAirtex.size() != 4 || !soloDigitos(r.refAirtex))
                malos.append(r.codigo);
        }
        return QStringLiteral("%1 DOLZ, %2 AIRTEX; bad forms: %3").arg(dolz.size()).arg(airtex.size())
            .arg(infractores(malos));
    } << "29 DOLZ, 29 AIRTEX; bad forms: ";
    QTest::newRow("application texts") << +[](const Contenido &c) {
        QSet<QString> textos;
        for (const Registro &r : c.registros)
            textos.insert(r.aplicaciones);
        return QString::number(textos.size());
    } << "21";
    QTest::newRow("application names") << +[](const Contenido &c) {
        return nombresAplicaciones(c).join(u", ");
    } << "Alfa Romeo, Audi, Cadillac, Citroen, Dacia, Fiat, Ford, Hyundai, Lancia, Mazda, Mitsubishi, "
         "Nissan, Opel, Peugeot, Renault, Saab, Seat, Skoda, VW, Vauxhall, Volvo";
    QTest::newRow("names per record, joined by a comma and a blank") << +[](const Contenido &c) {
        qsizetype menor = 1000, mayor = 0;
        QStringList malos;
        for (const Registro &r : c.registros) {
            const QStringList nombres = r.aplicaciones.split(QStringLiteral(", "));
            menor = std::min(menor, nombres.size());
            mayor = std::max(mayor, nombres.size());
            for (const QString &nombre : nombres)
                if (nombre.isEmpty() || nombre.trimmed() != nombre || nombre.contains(u','))
                    malos.append(r.codigo);
        }
        return rango(menor, mayor) + QStringLiteral("; badly joined: ") + infractores(malos);
    } << "1..7; badly joined: ";
    QTest::newRow("box makes in no record") << +[](const Contenido &c) {
        const QStringList nombres = nombresAplicaciones(c);
        return QString::number(std::count_if(MarcasCoche.cbegin(), MarcasCoche.cend(),
                                             [&nombres](const QString &m) { return !nombres.contains(m); }));
    } << "21";
    // A brand added to equivalencias.csv is a car make of the box (its
    // rows then list pumps) or a maker of pumps and parts: this list says
    // which the new one was taken for.
    QTest::newRow("brands of the table that are no car make") << +[](const Contenido &c) {
        QStringList otras;
        for (const Fila &f : c.filas)
            if (MarcaCocheDe(f.marca).isEmpty() && !otras.contains(f.marca))
                otras.append(f.marca);
        otras.sort();
        return otras.join(u", ");
    } << "AIRTEX, AISIN, AQUAPLUS, AUTEX, BOSCH, BUGATTI, CIFAM, CONTITECH, DELPHI, DOLZ, FIRST LINE, GATES, GERI, "
         "GGT, GK, GP, GRAF, HEPU, HERTH, HK, HUTCHINSON, IDROMEC, KVR, KWP, METELLI, MEYLE, OPTIMAL, PEX, "
         "QUINTON HAZELL, RUVILLE, SACHS, SALERI, SASIC, SKF, SWAG, Saleri SIL, TEMOT, TRISCAN, VALEO, VEMO";
    QTest::newRow("box makes that list pumps, through either source") << +[](const Contenido &c) {
        const QStringList caja = MarcasDeLaCaja();
        const QStringList nombres = nombresAplicaciones(c);
        const auto conBombas = std::count_if(caja.cbegin(), caja.cend(), [&](const QString &m) {
            return nombres.contains(m == u"Volkswagen" ? QStringLiteral("VW") : m) || !CodigosDeMarcaCoche(m).isEmpty();
        });
        return QStringLiteral("%1 of %2").arg(conBombas).arg(caja.size());
    } << "31 of 43";
    QTest::newRow("a text holds \"Ford, Mazda\"") << +[](const Contenido &c) {
        const bool hay = std::any_of(c.registros.cbegin(), c.registros.cend(), [](const Registro &r) {
            return r.aplicaciones.contains(QStringLiteral("Ford, Mazda"));
        });
        return hay ? QStringLiteral("yes") : QStringLiteral("no");
    } << "yes";
    QTest::newRow("Coste range") << +[](const Contenido &c) { return rangoPrecio(c, Coste); } << "11.29..15.71";
    QTest::newRow("PrecioIntercambio range") << +[](const Contenido &c) {
        return rangoPrecio(c, PrecioIntercambio);
    } << "31.61..43.99";
    QTest::newRow("PrecioInternet range") << +[](const Contenido &c) {
        return rangoPrecio(c, PrecioInternet);
    } << "47.42..65.98";
    QTest::newRow("PVPDolz range") << +[](const Contenido &c) { return rangoPrecio(c, PVPDolz); } << "64.31..120.94";
    QTest::newRow("records where x 1.5 ends in half a cent") << +[](const Contenido &c) {
        return QString::number(std::count_if(c.registros.cbegin(), c.registros.cend(), [](const Registro &r) {
            return centimos(r.precios[PrecioIntercambio]) % 2 != 0;
        }));
    } << "4";
}

QTEST_GUILESS_MAIN(TestContenido)
#include "tst_contenido.moc"

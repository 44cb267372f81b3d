/*
 * Reads a pump catalogue from semicolon-separated text, writes one back and sums up what changes
 * between two. Leer gives the bytes to a new Lector, which goes down the lines once: signature,
 * date, supplier, the pumps, then their equivalence rows. The pumps have to come first, because
 * each equivalence row is checked against the codes gathered from them. Faults are collected with
 * their line and column rather than ending the reading at the first one, except where the file's
 * frame is wrong. Prices are checked as whole cents and kept in the catalogue as long double.
 */
#include "catalogue/ArchivoCatalogo.h"

#include "catalogue/MarcasCoche.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <cmath>

namespace ArchivoCatalogo {

namespace {

// Compared byte for byte with the first line, and written as the first line by Escribir.
const QByteArray Firma = QByteArrayLiteral("CatalogoBombasAgua;1");
// The order is part of the format: bomba() takes cells 0 to 4 as texts and 5 to 8 as the four
// prices by position, and Escribir writes them in the same order.
const QStringList ColumnasBombas = {
    QStringLiteral("Codigo"),  QStringLiteral("RefDolz"), QStringLiteral("RefAirtex"),
    QStringLiteral("RefKVR"),  QStringLiteral("Aplicaciones"), QStringLiteral("Coste"),
    QStringLiteral("PVPDolz"), QStringLiteral("PrecioIntercambio"), QStringLiteral("PrecioInternet"),
};
const QStringList ColumnasEquivalencias = {QStringLiteral("EqMarca"), QStringLiteral("EqReferencia"),
                                           QStringLiteral("EqCodigo")};
constexpr qsizetype LargoMaximoCelda = 200;
constexpr qint64 PrecioMaximoCentimos = 99999999; // 999999.99

// References and codes: capitals, digits, hyphens and slashes.
bool esReferencia(const QString &texto)
{
    // An empty text passes here; celdas() has already refused empty cells by the time a row's
    // references are checked.
    return std::all_of(texto.cbegin(), texto.cend(), [](QChar ch) {
        return (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') || ch == u'-' || ch == u'/';
    });
}

bool soloDigitos(const QString &texto)
{
    // Only the digits 0 to 9 count, not those of other scripts, and an empty text is refused,
    // since all_of alone would accept it.
    return !texto.isEmpty() && std::all_of(texto.cbegin(), texto.cend(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
}

// A brand as the table writes them: capitals and blanks, 2 to 14 characters
// (and the one brand written in mixed case).
bool esMarca(const QString &texto)
{
    // The mixed-case brand is matched whole, so no other lower-case letter gets through.
    const bool forma = texto == u"Saleri SIL" || std::all_of(texto.cbegin(), texto.cend(), [](QChar ch) {
                           return (ch >= u'A' && ch <= u'Z') || ch == u' ';
                       });
    return forma && texto.size() >= 2 && texto.size() <= 14;
}

// Cents of a price written as digits, a point and two decimals; -1 otherwise.
qint64 centimosDe(const QString &texto)
{
    // The first point must stand just before the last two characters, after one to six digits: in
    // 12.40 it is at 2, and the size is 5. That refuses .50, 12.4 and 1.234.50, and six digits
    // keep the result at 99999999 cents or less.
    const qsizetype punto = texto.indexOf(u'.');
    if (punto < 1 || punto != texto.size() - 3 || punto > 6)
        return -1;
    const QString enteros = texto.left(punto);
    const QString decimales = texto.mid(punto + 1);
    if (!soloDigitos(enteros) || !soloDigitos(decimales))
        return -1;
    // 12.40 gives 12 * 100 + 40 = 1240.
    return enteros.toLongLong() * 100 + decimales.toLongLong();
}

// A code's form, each capital an A and each digit a 9: E131 is A999.
QString forma(const QString &codigo)
{
    QString f;
    // Other characters stay as they are, so a hyphen can be asked for in a form (E131-1 is A999-9)
    // and a small letter never matches a capital.
    for (QChar ch : codigo)
        f += ch >= u'A' && ch <= u'Z' ? u'A' : ch >= u'0' && ch <= u'9' ? u'9' : ch;
    return f;
}

// Cents of x 1.5 with half a cent going to the even neighbour.
qint64 porUnoCincoPar(qint64 centimos)
{
    // Whole numbers keep the half cent exact: it is there just when three times the cents is odd.
    // 3472 gives 10416 and so 5208.
    const qint64 triple = 3 * centimos;
    if (triple % 2 == 0)
        return triple / 2;
    // The division drops the half, and an odd result moves up by one: 3475 gives 10425, then 5212,
    // which is even and stays; 3477 gives 10431, then 5215, which becomes 5216.
    const qint64 bajo = triple / 2;
    return bajo % 2 == 0 ? bajo : bajo + 1;
}

QString numeroPrecio(qint64 centimos)
{
    // The cents are padded to two digits, so 1205 is 12.05 and not 12.5. Expects an amount that is
    // not negative.
    return QStringLiteral("%1.%2").arg(centimos / 100).arg(centimos % 100, 2, 10, QLatin1Char('0'));
}

QString entreComillas(const QString &texto)
{
    // Cut to 40 characters, so that a cell of the file can't make a message too long to read.
    return QStringLiteral("«%1»").arg(texto.size() > 40 ? texto.left(40) + QStringLiteral("…") : texto);
}

// Holds the state of one reading: the result so far, the codes and references already seen, and
// the run of equivalence rows now open. None of it is reset, so each file needs a Lector of its
// own.
class Lector
{
public:
    Lectura leer(QByteArray bytes);

private:
    void fallo(int linea, const QString &columna, const QString &motivo)
    {
        m_lectura.fallos.append({linea, columna, motivo});
    }
    // Cuts a line into cells and checks each one's text; false when it has
    // not the table's columns.
    bool celdas(int linea, const QByteArray &bytes, const QStringList &columnas, QStringList &salida);
    void bomba(int linea, const QStringList &celdas);
    void equivalencia(int linea, const QStringList &celdas);
    void cerrarTramo();
    void comprobarFinal(int ultimaLinea);

    Lectura m_lectura;
    QHash<QString, int> m_lineaBomba;      // code -> its pump's line
    QHash<QString, int> m_lineaDolz;       // RefDolz -> its pump's line
    QHash<QString, int> m_lineaAirtex;     // RefAirtex -> its pump's line
    QHash<QString, int> m_tramoVisto;      // code -> the first line of its run
    // Filled by bomba() and asked by equivalencia(), which is why all the pumps must be read
    // before the first equivalence row.
    QSet<QString> m_codigosBomba;
    // The run of rows being read: its code, first line and rows' lines.
    QString m_tramoCodigo;
    // Where cerrarTramo() puts its faults, as they concern the run as a whole and not one of its
    // rows.
    int m_tramoLinea = 0;
    QList<int> m_tramoLineas;
    // Empty when no run is open; its last row is what a reference with a slash is compared with.
    QList<Equivalencia> m_tramoFilas;
};

bool Lector::celdas(int linea, const QByteArray &bytes, const QStringList &columnas, QStringList &salida)
{
    // Stateless makes a sequence cut short at the end of the line an error, instead of keeping it
    // for a next call. The decoding runs when the result becomes a QString, so hasError() has to
    // be asked after that.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8.decode(bytes);
    if (utf8.hasError()) {
        fallo(linea, {}, QStringLiteral("el texto no es UTF-8 (guarde el archivo como CSV UTF-8)"));
        return false;
    }
    // Quotes have no special meaning: a semicolon ends a cell even between them.
    salida = texto.split(u';');
    // A spreadsheet saves every row as wide as its widest one.
    while (salida.size() > columnas.size() && salida.back().isEmpty())
        salida.removeLast();
    // Only surplus empty cells were dropped above, so a row that is too short, or has text beyond
    // the last column, is refused here. Its cells can't be matched to columns, so they are not
    // looked at.
    if (salida.size() != columnas.size()) {
        fallo(linea, {}, QStringLiteral("tiene %1 columnas en lugar de %2 (%3)")
                             .arg(salida.size()).arg(columnas.size()).arg(columnas.join(u';')));
        return false;
    }
    // One bad cell doesn't end the loop: every cell of the row is checked, with one fault at most
    // for each. The caller then skips the row, so bomba() and equivalencia() only see cells that
    // are filled in and trimmed.
    bool bien = true;
    for (qsizetype i = 0; i < salida.size(); ++i) {
        const QString &celda = salida[i];
        // A tab, code 9, is caught here too. The test for an empty cell must come before the one
        // for blanks, because front() and back() need at least one character.
        const auto control = std::find_if(celda.cbegin(), celda.cend(),
                                          [](QChar ch) { return ch.unicode() < 32 || ch.unicode() == 127; });
        if (control != celda.cend()) {
            fallo(linea, columnas[i], QStringLiteral("carácter de control (código %1)").arg(control->unicode()));
            bien = false;
        } else if (celda.isEmpty()) {
            fallo(linea, columnas[i], QStringLiteral("la celda está vacía"));
            bien = false;
        } else if (celda.front() == u' ' || celda.back() == u' ') {
            fallo(linea, columnas[i], QStringLiteral("la celda empieza o acaba con un blanco"));
            bien = false;
        } else if (celda.size() > LargoMaximoCelda) {
            fallo(linea, columnas[i], QStringLiteral("la celda tiene más de %1 caracteres").arg(LargoMaximoCelda));
            bien = false;
        }
    }
    return bien;
}

// Checks one pump's row and adds it to the catalogue. The checks don't stop at the first fault, so
// a row can report several.
void Lector::bomba(int linea, const QStringList &c)
{
    // The prices start at zero, and each is set below only once its text has proved valid.
    Bomba b{c[0], c[1], c[2], c[3], c[4], {}};
    for (int i = 0; i < 4; ++i) {
        if (!esReferencia(c[i]))
            fallo(linea, ColumnasBombas[i],
                  QStringLiteral("%1 no es una referencia: solo mayúsculas, cifras, guiones y barras")
                      .arg(entreComillas(c[i])));
    }
    // A code with characters that are not allowed was reported just above, so its form is only
    // judged when they are all valid.
    const QString f = forma(b.codigo);
    if (esReferencia(b.codigo) && f != u"A999" && f != u"AA999" && f != u"A999-9")
        fallo(linea, QStringLiteral("Codigo"),
              QStringLiteral("el código %1 no tiene la forma de uno de KVR, como E131, EA100 o E131-1").arg(entreComillas(b.codigo)));
    // Only a well-formed reference that is new is remembered, so a repeated one is always told the
    // line of its first pump.
    if (forma(b.refDolz) != u"A999")
        fallo(linea, QStringLiteral("RefDolz"), QStringLiteral("%1 no es una referencia DOLZ, como A446").arg(entreComillas(b.refDolz)));
    else if (const auto otra = m_lineaDolz.constFind(b.refDolz); otra != m_lineaDolz.cend())
        fallo(linea, QStringLiteral("RefDolz"), QStringLiteral("%1 ya es de la bomba de la línea %2").arg(entreComillas(b.refDolz)).arg(*otra));
    else
        m_lineaDolz.insert(b.refDolz, linea);
    // Same scheme as for the DOLZ reference: form first, then whether another pump has it, then
    // remembered.
    if (b.refAirtex.size() != 4 || !soloDigitos(b.refAirtex))
        fallo(linea, QStringLiteral("RefAirtex"), QStringLiteral("%1 no es una referencia AIRTEX, de cuatro cifras").arg(entreComillas(b.refAirtex)));
    else if (const auto otra = m_lineaAirtex.constFind(b.refAirtex); otra != m_lineaAirtex.cend())
        fallo(linea, QStringLiteral("RefAirtex"), QStringLiteral("%1 ya es de la bomba de la línea %2").arg(entreComillas(b.refAirtex)).arg(*otra));
    else
        m_lineaAirtex.insert(b.refAirtex, linea);
    if (b.refKVR != b.codigo)
        fallo(linea, QStringLiteral("RefKVR"), QStringLiteral("debe ser el código de la bomba, %1").arg(entreComillas(b.codigo)));
    if (const auto antes = m_lineaBomba.constFind(b.codigo); antes != m_lineaBomba.cend())
        fallo(linea, QStringLiteral("Codigo"),
              QStringLiteral("el código %1 ya está en la línea %2").arg(entreComillas(b.codigo)).arg(*antes));
    else
        m_lineaBomba.insert(b.codigo, linea);

    // A comma without its blank leaves «Seat,Ford» in one piece, which the comma test below
    // refuses; two blanks leave a name starting with a blank, which trimmed() shows up.
    const QStringList nombres = b.aplicaciones.split(QStringLiteral(", "));
    const bool unidos = std::all_of(nombres.cbegin(), nombres.cend(), [](const QString &n) {
        return !n.isEmpty() && n.trimmed() == n && !n.contains(u',');
    });
    if (!unidos)
        fallo(linea, QStringLiteral("Aplicaciones"), QStringLiteral("las marcas van separadas por una coma y un blanco"));
    else if (std::none_of(nombres.cbegin(), nombres.cend(), [](const QString &n) { return MarcasCoche.contains(n); }))
        fallo(linea, QStringLiteral("Aplicaciones"),
              QStringLiteral("no nombra ninguna marca de la lista de marcas (como «Seat» o «Ford»)"));
    // The make box lists a pump whose applications hold the make's name: a
    // longer name holding it would be listed under that make too.
    for (const QString &n : nombres)
        for (const QString &marca : MarcasCoche)
            if (n.toUpper() != marca.toUpper() && n.toUpper().contains(marca.toUpper()))
                fallo(linea, QStringLiteral("Aplicaciones"),
                      QStringLiteral("%1 contiene el nombre de la marca %2").arg(entreComillas(n), entreComillas(marca)));

    // Keeps -1 for a price that can't be read, so that the sums between the prices are tried only
    // when all four are usable.
    std::array<qint64, 4> centimos{};
    for (int i = 0; i < 4; ++i) {
        const QString &columna = ColumnasBombas[5 + i];
        centimos[std::size_t(i)] = centimosDe(c[5 + i]);
        const qint64 precio = centimos[std::size_t(i)];
        if (precio < 0)
            fallo(linea, columna, QStringLiteral("precio %1 no válido: cifras, un punto y dos decimales, como 12.40")
                                      .arg(entreComillas(c[5 + i])));
        else if (precio == 0 || precio > PrecioMaximoCentimos)
            fallo(linea, columna, QStringLiteral("precio %1 fuera de 0.01 a 999999.99").arg(entreComillas(c[5 + i])));
        else
            b.precios[std::size_t(i)] = Precio(precio);
    }
    // The prices derive from the factory cost: the exchange price is the
    // cost x 2.8, the internet price that x 1.5 (half a cent to the even
    // cent), and each sells above the one before, the DOLZ price last.
    enum { Coste, PVPDolz, Intercambio, Internet };
    if (std::all_of(centimos.cbegin(), centimos.cend(), [](qint64 p) { return p > 0; })) {
        // Cost x 2.8 to the nearest cent: 1240 gives (34720 + 5) / 10 = 3472. An exact half can't
        // occur, because 28 times a whole number is even and so never ends in 5.
        const qint64 intercambio = (28 * centimos[Coste] + 5) / 10;
        const qint64 internet = porUnoCincoPar(centimos[Intercambio]);
        // One fault at most, in the order the prices derive from each other. For a cost of 12.40
        // the exchange price must be 34.72, the internet price 52.08 and the DOLZ price above
        // that.
        if (centimos[Intercambio] != intercambio)
            fallo(linea, QStringLiteral("PrecioIntercambio"),
                  QStringLiteral("debe ser el coste × 2.8: %1").arg(numeroPrecio(intercambio)));
        else if (centimos[Internet] != internet)
            fallo(linea, QStringLiteral("PrecioInternet"),
                  QStringLiteral("debe ser el precio de intercambio × 1.5: %1").arg(numeroPrecio(internet)));
        else if (centimos[PVPDolz] <= centimos[Internet])
            fallo(linea, QStringLiteral("PVPDolz"), QStringLiteral("debe ser mayor que el precio de internet"));
    }
    // Done even when the row has faults: otherwise each equivalence row of this pump would be
    // reported as having an unknown code. Leer empties the catalogue if there was any fault.
    m_codigosBomba.insert(b.codigo);
    m_lectura.catalogo.bombas.append(b);
}

// Checks one equivalence row and adds it to the open run. A row with another known code closes
// that run and starts its own.
void Lector::equivalencia(int linea, const QStringList &c)
{
    const Equivalencia e{c[0], c[1], c[2]};
    if (!esMarca(e.marca))
        fallo(linea, QStringLiteral("EqMarca"),
              QStringLiteral("marca %1 no válida: de 2 a 14 mayúsculas y blancos").arg(entreComillas(e.marca)));
    if (!esReferencia(e.referencia))
        fallo(linea, QStringLiteral("EqReferencia"),
              QStringLiteral("%1 no es una referencia: solo mayúsculas, cifras, guiones y barras").arg(entreComillas(e.referencia)));
    // Returning here leaves the open run untouched, so a stray row in the middle doesn't split it
    // in two.
    if (!m_codigosBomba.contains(e.codigo)) {
        // Told once: the rows around it are checked as if it were not there.
        fallo(linea, QStringLiteral("EqCodigo"),
              QStringLiteral("el código %1 no es el de ninguna bomba del catálogo").arg(entreComillas(e.codigo)));
        return;
    }
    // Otherwise a pump's own code could also lead, as another brand's reference, to a different
    // pump.
    if (e.marca != u"KVR" && m_codigosBomba.contains(e.referencia)) {
        fallo(linea, QStringLiteral("EqReferencia"),
              QStringLiteral("%1 es el código de una bomba: solo la fila KVR lo lleva").arg(entreComillas(e.referencia)));
    }
    // A change of code is what ends a run. The old one must be closed before m_tramoCodigo and
    // m_tramoLinea are overwritten, since cerrarTramo() reads both.
    if (e.codigo != m_tramoCodigo) {
        cerrarTramo();
        // A code seen before has had its run closed already, so its rows are not together. Its
        // first line is kept, and a third run would be told the same one.
        if (const auto visto = m_tramoVisto.constFind(e.codigo); visto != m_tramoVisto.cend())
            fallo(linea, QStringLiteral("EqCodigo"),
                  QStringLiteral("las filas del código %1 van seguidas: empiezan en la línea %2")
                      .arg(entreComillas(e.codigo)).arg(*visto));
        else
            m_tramoVisto.insert(e.codigo, linea);
        if (e.marca != u"KVR" || e.referencia != e.codigo)
            fallo(linea, {}, QStringLiteral("las filas del código %1 empiezan con la suya: KVR;%2;%2")
                                 .arg(entreComillas(e.codigo), e.codigo));
        m_tramoCodigo = e.codigo;
        m_tramoLinea = linea;
    }
    // After a row ABC12, the row ABC12/0001 is accepted. It is refused as the first row of a run,
    // after any other reference, or with a part behind the slash that is not four characters long.
    const QStringList partes = e.referencia.split(u'/');
    if (partes.size() > 1
        && (partes.size() != 2 || partes[1].size() != 4 || m_tramoFilas.isEmpty()
            || m_tramoFilas.last().referencia != partes[0]))
        fallo(linea, QStringLiteral("EqReferencia"),
              QStringLiteral("una referencia con barra es la de la fila anterior, una barra y cuatro caracteres"));
    // This also rules out a slash in an AIRTEX reference.
    if (e.marca == u"AIRTEX" && (e.referencia.size() != 4 || !soloDigitos(e.referencia)))
        fallo(linea, QStringLiteral("EqReferencia"), QStringLiteral("las referencias AIRTEX son de cuatro cifras"));
    m_tramoLineas.append(linea);
    m_tramoFilas.append(e);
    m_lectura.catalogo.equivalencias.append(e);
}

// The rows of a code, once all are read: the pump's DOLZ and AIRTEX
// references among them.
void Lector::cerrarTramo()
{
    // Nothing to close before the first run.
    if (m_tramoFilas.isEmpty())
        return;
    const auto b = std::find_if(m_lectura.catalogo.bombas.cbegin(), m_lectura.catalogo.bombas.cend(),
                                [this](const Bomba &b) { return b.codigo == m_tramoCodigo; });
    if (b != m_lectura.catalogo.bombas.cend()) {
        QStringList dolz, airtex;
        for (const Equivalencia &f : std::as_const(m_tramoFilas)) {
            if (f.marca == u"DOLZ")
                dolz.append(f.referencia);
            else if (f.marca == u"AIRTEX")
                airtex.append(f.referencia);
        }
        // Comparing whole lists asks for two things at once: exactly one DOLZ row, and in it the
        // pump's own reference.
        if (dolz != QStringList{b->refDolz})
            fallo(m_tramoLinea, {}, QStringLiteral("las filas del código %1 llevan una sola fila DOLZ, la de su RefDolz %2")
                                        .arg(entreComillas(m_tramoCodigo), entreComillas(b->refDolz)));
        // Several AIRTEX rows are allowed, as long as the pump's own reference is one of them.
        if (!airtex.contains(b->refAirtex))
            fallo(m_tramoLinea, {}, QStringLiteral("las filas del código %1 no tienen la fila AIRTEX de su RefAirtex %2")
                                        .arg(entreComillas(m_tramoCodigo), entreComillas(b->refAirtex)));
    }
    // The emptied list also makes the slash check in equivalencia() refuse such a reference as the
    // first row of the next run.
    m_tramoFilas.clear();
    m_tramoLineas.clear();
}

// The checks that need the whole file: the last run, empty tables and pumps without rows.
void Lector::comprobarFinal(int ultimaLinea)
{
    // No later row closes the last run. It comes first so that its faults are among those counted
    // and sorted below.
    cerrarTramo();
    if (m_lectura.catalogo.bombas.isEmpty() && m_lectura.fallos.isEmpty())
        fallo(5, {}, QStringLiteral("no hay ninguna bomba"));
    // Told only when nothing else was wrong, as an empty table may just be the result of rows
    // refused earlier.
    if (m_lectura.catalogo.equivalencias.isEmpty() && m_lectura.fallos.isEmpty())
        fallo(ultimaLinea, {}, QStringLiteral("no hay ninguna fila de equivalencias"));
    for (const Bomba &b : std::as_const(m_lectura.catalogo.bombas))
        if (!m_tramoVisto.contains(b.codigo))
            fallo(m_lineaBomba.value(b.codigo), QStringLiteral("Codigo"),
                  QStringLiteral("la bomba %1 no tiene filas de equivalencias").arg(entreComillas(b.codigo)));
    // Faults about a run or a pump are found after those of later lines, hence the sort; being
    // stable, it keeps faults of one line in the order they were found.
    std::stable_sort(m_lectura.fallos.begin(), m_lectura.fallos.end(),
                     [](const Fallo &a, const Fallo &b) { return a.linea < b.linea; });
}

// Goes through the file from top to bottom. A wrong signature or table header ends the reading,
// since the lines after it couldn't be understood; a wrong date or supplier is noted and the
// reading goes on.
Lectura Lector::leer(QByteArray bytes)
{
    if (bytes.size() > TamanoMaximo) {
        fallo(0, {}, QStringLiteral("el archivo ocupa más de %1 MB").arg(TamanoMaximo / (1024 * 1024)));
        return m_lectura;
    }
    // The UTF-8 byte order mark some programs write would otherwise make the signature comparison
    // fail.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QList<QByteArray> lineas = bytes.split('\n');
    // The last line's end is not a line of its own.
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    // Lines ending in CR LF are read like those ending in LF; a CR left in place would be reported
    // as a control character in the last cell.
    for (QByteArray &linea : lineas)
        if (linea.endsWith('\r'))
            linea.chop(1);
    // The header's lines and the tables' column names, without the empty
    // cells a spreadsheet adds after them.
    const auto sinCeldasVacias = [](QByteArray linea) {
        while (linea.endsWith(';'))
            linea.chop(1);
        return linea;
    };

    // Takes line numbers from 1, as the faults show them, and gives an empty line beyond the end,
    // so an empty file fails at the signature.
    const auto texto = [&lineas](int n) { return n <= lineas.size() ? lineas[n - 1] : QByteArray(); };
    if (sinCeldasVacias(texto(1)) != Firma) {
        fallo(1, {}, QStringLiteral("no es un catálogo de bombas: la primera línea debe ser «%1»")
                         .arg(QString::fromLatin1(Firma)));
        return m_lectura;
    }
    if (lineas.size() < 4) {
        fallo(int(lineas.size()) + 1, {}, QStringLiteral("el archivo acaba antes de la cabecera de las bombas"));
        return m_lectura;
    }
    QStringList c;
    // The first name is also the label that the line's first cell must hold; both serve as column
    // names in the faults.
    const QStringList fecha = {QStringLiteral("Fecha"), QStringLiteral("aaaa-mm-dd")};
    if (celdas(2, texto(2), fecha, c)) {
        // The length is checked as well, so that nothing may follow the ten characters of the
        // date.
        const QDate dia = QDate::fromString(c[1], Qt::ISODate);
        if (c[0] != fecha[0])
            fallo(2, {}, QStringLiteral("la segunda línea es «Fecha;» y la fecha del catálogo"));
        else if (!dia.isValid() || c[1].size() != 10)
            fallo(2, fecha[1], QStringLiteral("fecha %1 no válida: año-mes-día, como 2026-12-14").arg(entreComillas(c[1])));
        else
            m_lectura.catalogo.fecha = c[1];
    }
    const QStringList proveedor = {QStringLiteral("Proveedor"), QStringLiteral("nombre")};
    if (celdas(3, texto(3), proveedor, c)) {
        if (c[0] != proveedor[0])
            fallo(3, {}, QStringLiteral("la tercera línea es «Proveedor;» y el nombre del proveedor"));
        else
            m_lectura.catalogo.proveedor = c[1];
    }
    const QByteArray cabeceraBombas = ColumnasBombas.join(u';').toLatin1();
    const QByteArray cabeceraEquivalencias = ColumnasEquivalencias.join(u';').toLatin1();
    if (sinCeldasVacias(texto(4)) != cabeceraBombas) {
        fallo(4, {}, QStringLiteral("la cuarta línea es la cabecera de las bombas: «%1»")
                         .arg(QString::fromLatin1(cabeceraBombas)));
        return m_lectura;
    }
    const auto cabecera = std::find_if(lineas.cbegin() + 4, lineas.cend(), [&](const QByteArray &l) {
        return sinCeldasVacias(l) == cabeceraEquivalencias;
    });
    if (cabecera == lineas.cend()) {
        fallo(0, {}, QStringLiteral("falta la línea «%1» antes de las equivalencias")
                         .arg(QString::fromLatin1(cabeceraEquivalencias)));
        return m_lectura;
    }
    // Counts lines from 1, so that it can go into the faults as it is.
    int n = 5;
    for (; n <= lineas.size() && sinCeldasVacias(lineas[n - 1]) != cabeceraEquivalencias; ++n) {
        if (celdas(n, lineas[n - 1], ColumnasBombas, c))
            bomba(n, c);
    }
    // The first step skips the equivalences' header, where the loop above stopped.
    for (++n; n <= lineas.size(); ++n) {
        if (celdas(n, lineas[n - 1], ColumnasEquivalencias, c))
            equivalencia(n, c);
    }
    // Here n is one past the last line, which is where missing equivalence rows are reported.
    comprobarFinal(n);
    return m_lectura;
}

} // namespace

Lectura Leer(const QByteArray &bytes)
{
    Lectura lectura = Lector().leer(bytes);
    // A single fault drops the whole catalogue, so the caller gets either all of it or only the
    // faults.
    if (!lectura.fallos.isEmpty())
        lectura.catalogo = {};
    return lectura;
}

// The fault as a line to show, with its line and column left out when it has none.
QString Texto(const Fallo &fallo)
{
    if (fallo.linea == 0)
        return fallo.motivo;
    if (fallo.columna.isEmpty())
        return QStringLiteral("Línea %1: %2").arg(fallo.linea).arg(fallo.motivo);
    // Both texts go in with one arg() call, so a percent sign followed by a digit in the first is
    // not taken for a place to fill.
    return QStringLiteral("Línea %1, columna %2: %3").arg(fallo.linea).arg(fallo.columna, fallo.motivo);
}

// Writes the layout that Leer reads. Cells are joined without quotes, so no text may hold a
// semicolon or a line break; those of a catalogue from Leer hold neither.
QByteArray Escribir(const Catalogo &catalogo)
{
    QString texto = QString::fromLatin1(Firma) + u'\n';
    texto += QStringLiteral("Fecha;%1\nProveedor;%2\n").arg(catalogo.fecha, catalogo.proveedor);
    texto += ColumnasBombas.join(u';') + u'\n';
    for (const Bomba &b : catalogo.bombas) {
        QStringList celdas{b.codigo, b.refDolz, b.refAirtex, b.refKVR, b.aplicaciones};
        // Most prices have no exact binary form, so the product may fall just beside the whole
        // cents; rounding gives back the exact number.
        for (long double precio : b.precios)
            celdas.append(numeroPrecio(std::llround(precio * 100)));
        texto += celdas.join(u';') + u'\n';
    }
    texto += ColumnasEquivalencias.join(u';') + u'\n';
    for (const Equivalencia &e : catalogo.equivalencias)
        texto += QStringList{e.marca, e.referencia, e.codigo}.join(u';') + u'\n';
    return texto.toUtf8();
}

// Prices are compared only for pumps with the same code in both catalogues, and counted one by
// one, so a single pump can add four.
Cambios Comparar(const Catalogo &antes, const Catalogo &nuevo)
{
    Cambios cambios;
    // Points into the pumps of antes, which stay in place for the whole call.
    QHash<QString, const Bomba *> anteriores;
    for (const Bomba &b : antes.bombas)
        anteriores.insert(b.codigo, &b);
    for (const Bomba &b : nuevo.bombas) {
        const Bomba *a = anteriores.value(b.codigo);
        if (a == nullptr)
            continue;
        // Compared in whole cents, so a tiny difference between two long doubles is not counted as
        // a change.
        for (std::size_t i = 0; i < b.precios.size(); ++i)
            if (std::llround(a->precios[i] * 100) != std::llround(b.precios[i] * 100))
                ++cambios.precios;
    }
    // Rows are compared whole: one whose code changes counts once as new and once as removed.
    // Order makes no difference, and repeated rows count once.
    const auto filas = [](const Catalogo &c) {
        QSet<QString> s;
        for (const Equivalencia &e : c.equivalencias)
            s.insert(e.marca + u';' + e.referencia + u';' + e.codigo);
        return s;
    };
    const QSet<QString> viejas = filas(antes), nuevas = filas(nuevo);
    cambios.nuevas = int((nuevas - viejas).size());
    cambios.quitadas = int((viejas - nuevas).size());
    return cambios;
}

QString FechaLegible(const QString &fecha)
{
    const QDate dia = QDate::fromString(fecha, Qt::ISODate);
    // 2026-12-14 becomes 14/12/2026; a text that is not a date is shown unchanged.
    return dia.isValid() ? dia.toString(QStringLiteral("dd/MM/yyyy")) : fecha;
}

QString Resumen(const Catalogo &antes, const Catalogo &nuevo)
{
    const Cambios c = Comparar(antes, nuevo);
    return QStringLiteral("Catálogo de %1: %2 bombas, %3 referencias (antes: %4). "
                          "Cambian %5 precios, %6 referencias nuevas, %7 quitadas.")
        .arg(FechaLegible(nuevo.fecha))
        .arg(nuevo.bombas.size())
        .arg(nuevo.equivalencias.size())
        .arg(FechaLegible(antes.fecha))
        .arg(c.precios)
        .arg(c.nuevas)
        .arg(c.quitadas);
}

// The way back is rounding the price times 100, as Escribir and Comparar do.
long double Precio(qint64 centimos)
{
    // Both operands are exact and the division rounds once, to the nearest.
    return static_cast<long double>(centimos) / 100.0L;
}

} // namespace ArchivoCatalogo

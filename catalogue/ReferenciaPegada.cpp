#include "catalogue/ReferenciaPegada.h"

#include "catalogue/BombaConst.h"
#include "catalogue/CatalogoEnUso.h"
#include "platform/Text.h"
#include "catalogue/UBuscarBomba.h"

#include <QSet>

#include <algorithm>

namespace UBuscarBomba {

namespace {

// Cyrillic and Greek letters drawn as a Latin capital (or, for a few
// lower-case ones, as its lower case), and that capital.
char16_t latinaParecida(char16_t c)
{
    switch (c) {
    // Cyrillic capitals
    case u'\u0410': return u'A';
    case u'\u0412': return u'B';
    case u'\u0415': return u'E';
    case u'\u041A': return u'K';
    case u'\u041C': return u'M';
    case u'\u041D': return u'H';
    case u'\u041E': return u'O';
    case u'\u0420': return u'P';
    case u'\u0421': return u'C';
    case u'\u0422': return u'T';
    case u'\u0425': return u'X';
    case u'\u0405': return u'S';
    case u'\u0406': return u'I';
    case u'\u0408': return u'J';
    // Cyrillic lower case drawn as Latin lower case
    case u'\u0430': return u'A';
    case u'\u0435': return u'E';
    case u'\u043E': return u'O';
    case u'\u0440': return u'P';
    case u'\u0441': return u'C';
    case u'\u0445': return u'X';
    case u'\u0455': return u'S';
    case u'\u0456': return u'I';
    case u'\u0458': return u'J';
    // Greek capitals
    case u'\u0391': return u'A';
    case u'\u0392': return u'B';
    case u'\u0395': return u'E';
    case u'\u0396': return u'Z';
    case u'\u0397': return u'H';
    case u'\u0399': return u'I';
    case u'\u039A': return u'K';
    case u'\u039C': return u'M';
    case u'\u039D': return u'N';
    case u'\u039F': return u'O';
    case u'\u03A1': return u'P';
    case u'\u03A4': return u'T';
    case u'\u03A5': return u'Y';
    case u'\u03A7': return u'X';
    // Greek lower case drawn as Latin lower case
    case u'\u03BF': return u'O';
    default: return 0;
    }
}

// What a reference's maker may be called before it: the catalogue's
// brands, and the words of a quote or an invoice line. Longest first, so
// "OPEL VAN" is taken whole before "OPEL".
struct Prefijo
{
    QString nombre;
    bool esMarca; // a brand of the table, whose own rows decide
};

const QList<Prefijo> &prefijos()
{
    return CatalogoEnUso::TablaDelCatalogo([] {
        QList<Prefijo> l;
        QSet<QString> vistos;
        for (const EquivalenciaConst &e : CatalogoEnUso::Equivalencias()) {
            const QString marca = TextoPlegado(QString::fromUtf8(e.marca)).toUpper();
            if (!marca.isEmpty() && !vistos.contains(marca)) {
                vistos.insert(marca);
                l.append({marca, true});
            }
        }
        for (const char *palabra : {"REFERENCIA", "REF", "CODIGO", "CÓDIGO", "COD", "NO", "N"}) {
            const QString p = QString::fromUtf8(palabra);
            if (!vistos.contains(p))
                l.append({p, false});
        }
        std::stable_sort(l.begin(), l.end(),
                         [](const Prefijo &a, const Prefijo &b) { return a.nombre.size() > b.nombre.size(); });
        return l;
    });
}

// Every word of those names: a part of a pasted text that is one of them
// is no reference.
const QSet<QString> &palabrasDePrefijos()
{
    return CatalogoEnUso::TablaDelCatalogo([] {
        QSet<QString> s;
        for (const Prefijo &p : prefijos()) {
            for (const QString &palabra : p.nombre.split(u' ', Qt::SkipEmptyParts))
                s.insert(palabra);
        }
        return s;
    });
}

// The reference as the catalogue writes it: the found text itself, trimmed,
// when it matched as typed.
Hallazgo conOrtografia(Hallazgo h, const QString &buscado)
{
    if (!h.codigo.isEmpty() && h.referencia.isEmpty())
        h.referencia = platform::Trim(buscado);
    return h;
}

// The rest of the text after a maker's name: among that maker's own rows,
// the last with the rest's key; else the rest as any reference.
Hallazgo buscarDeMarca(const QString &resto, const QString &marca)
{
    const QString clave = ClaveBusqueda(resto);
    Hallazgo propio;
    for (const EquivalenciaConst &e : CatalogoEnUso::Equivalencias()) {
        if (TextoPlegado(QString::fromUtf8(e.marca)).toUpper() == marca
            && ClaveBusqueda(QString::fromUtf8(e.referencia)) == clave)
            propio = {QString::fromUtf8(e.codigo), QString::fromUtf8(e.referencia)};
    }
    if (!clave.isEmpty() && !propio.codigo.isEmpty())
        return propio;
    return conOrtografia(BuscarReferencia(resto), resto);
}

// A leading maker's name, dropped where what is left is found: up to two of
// them ("Ref. DOLZ A954").
Hallazgo sinMarcaDelante(const QString &texto)
{
    QString resto = platform::Trim(TextoPlegado(texto));
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        const auto prefijo = std::find_if(prefijos().cbegin(), prefijos().cend(), [&resto](const Prefijo &p) {
            return resto.size() > p.nombre.size() && resto.startsWith(p.nombre, Qt::CaseInsensitive)
                   && !resto.at(p.nombre.size()).isLetterOrNumber();
        });
        if (prefijo == prefijos().cend())
            return {};
        qsizetype inicio = prefijo->nombre.size();
        while (inicio < resto.size() && !resto.at(inicio).isLetterOrNumber())
            ++inicio;
        resto = resto.mid(inicio);
        if (resto.isEmpty())
            return {};
        const Hallazgo h = prefijo->esMarca ? buscarDeMarca(resto, prefijo->nombre.toUpper())
                                            : conOrtografia(BuscarReferencia(resto), resto);
        if (!h.codigo.isEmpty())
            return h;
    }
    return {};
}

bool separaReferencias(QChar c)
{
    return c.isSpace() || c == u',' || c == u';' || c == u'\uFF0C' || c == u'\uFF1B' || c == u'\u3001';
}

QStringList partes(const QString &texto)
{
    QStringList lista;
    QString parte;
    const auto cerrar = [&] {
        if (!ClaveBusqueda(parte).isEmpty() && !palabrasDePrefijos().contains(TextoPlegado(parte).toUpper()))
            lista.append(parte);
        parte.clear();
    };
    for (const QChar c : texto) {
        if (separaReferencias(c))
            cerrar();
        else
            parte.append(c);
    }
    cerrar();
    return lista;
}

} // namespace

QString TextoPlegado(QStringView texto)
{
    const bool soloAscii = std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.unicode() < 0x80; });
    QString plegado = soloAscii ? texto.toString() : texto.toString().normalized(QString::NormalizationForm_KC);
    for (QChar &c : plegado) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
        else if (const char16_t latina = latinaParecida(c.unicode()); latina != 0)
            c = QChar(latina);
    }
    return plegado;
}

BusquedaPegada BuscarTextoPegado(const QString &texto)
{
    if (const Hallazgo h = BuscarReferencia(texto); !h.codigo.isEmpty())
        return {h, {}, {}};
    if (const Hallazgo h = sinMarcaDelante(texto); !h.codigo.isEmpty())
        return {h, {}, {}};
    const QStringList lista = partes(texto);
    if (lista.isEmpty())
        return {};
    // One reference among makers' names ("A954 DOLZ"): found or not, alone.
    if (lista.size() == 1) {
        const Hallazgo h = conOrtografia(BuscarReferencia(lista.front()), lista.front());
        return {h.codigo.isEmpty() ? Hallazgo() : h, {}, {}};
    }
    BusquedaPegada resultado;
    for (const QString &parte : lista) {
        const Hallazgo h = conOrtografia(BuscarReferencia(parte), parte);
        if (h.codigo.isEmpty())
            resultado.dejadas.append(parte);
        else
            resultado.halladas.append({parte, h});
    }
    if (resultado.halladas.isEmpty())
        return {};
    resultado.hallazgo = resultado.halladas.front().hallazgo;
    return resultado;
}

} // namespace UBuscarBomba

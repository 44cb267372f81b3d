#include "catalogue/BusquedaPorClave.h"

#include "catalogue/BombaConst.h"
#include "catalogue/ReferenciaPegada.h"
#include "catalogue/CatalogoEnUso.h"
#include "catalogue/UBuscarBomba.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <array>

namespace UBuscarBomba {

namespace {

constexpr int DistanciaMaxima = 2;

struct FilaClave
{
    QString referencia; // as the catalogue writes it
    QString codigo;
    QString claveReferencia;
    QString claveCodigo;
};

// Built on the first lookup by key, and again when the catalogue in use
// changes: the keys of every row, and for
// each key the last row that has it as its reference's or its code's key.
struct TablaClaves
{
    QList<FilaClave> filas;
    QHash<QString, qsizetype> ultimaFila;
};

TablaClaves construirTabla()
{
    TablaClaves t;
    t.filas.reserve(qsizetype(CatalogoEnUso::Equivalencias().size()));
    for (const EquivalenciaConst &e : CatalogoEnUso::Equivalencias()) {
        FilaClave fila;
        fila.referencia = QString::fromUtf8(e.referencia);
        fila.codigo = QString::fromUtf8(e.codigo);
        fila.claveReferencia = ClaveBusqueda(fila.referencia);
        fila.claveCodigo = ClaveBusqueda(fila.codigo);
        t.filas.append(std::move(fila));
    }
    for (qsizetype i = 0; i < t.filas.size(); ++i) {
        t.ultimaFila.insert(t.filas[i].claveReferencia, i);
        t.ultimaFila.insert(t.filas[i].claveCodigo, i);
    }
    return t;
}

const TablaClaves &tablaClaves()
{
    if (CatalogoEnUso::EsIncorporado()) {
        static const TablaClaves incorporada = construirTabla();
        return incorporada;
    }
    static TablaClaves cargada;
    static int generacion = -1;
    if (generacion != CatalogoEnUso::Generacion()) {
        generacion = CatalogoEnUso::Generacion();
        cargada = construirTabla();
    }
    return cargada;
}

// Edit distance of two keys, or DistanciaMaxima + 1 when it is larger:
// only the diagonal band that can stay within the limit is computed.
int distancia(QStringView a, QStringView b)
{
    if (qAbs(a.size() - b.size()) > DistanciaMaxima)
        return DistanciaMaxima + 1;
    constexpr int Lejos = DistanciaMaxima + 1;
    QList<int> anterior(b.size() + 1), actual(b.size() + 1);
    for (qsizetype j = 0; j <= b.size(); ++j)
        anterior[j] = int(qMin<qsizetype>(j, Lejos));
    for (qsizetype i = 1; i <= a.size(); ++i) {
        actual[0] = int(qMin<qsizetype>(i, Lejos));
        int menor = actual[0];
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int cambio = anterior[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            actual[j] = qMin(Lejos, qMin(cambio, qMin(anterior[j], actual[j - 1]) + 1));
            menor = qMin(menor, actual[j]);
        }
        if (menor >= Lejos)
            return Lejos;
        std::swap(anterior, actual);
    }
    return anterior[b.size()];
}

} // namespace

QString ClaveBusqueda(QStringView texto)
{
    // Folded first: full-width digits from a PDF and a Cyrillic "Е" that
    // looks Latin give the key the catalogue's own reference has.
    QString clave = TextoPlegado(texto);
    clave.removeIf([](QChar c) { return !c.isLetterOrNumber(); });
    return clave;
}

Hallazgo BuscarReferencia(const QString &texto)
{
    const QString codigo = BuscarCodigo(texto);
    if (!codigo.isEmpty())
        return {codigo, QString()};
    const QString clave = ClaveBusqueda(texto);
    const TablaClaves &tabla = tablaClaves();
    const auto encontrada = tabla.ultimaFila.constFind(clave);
    if (clave.isEmpty() || encontrada == tabla.ultimaFila.cend())
        return {};
    const FilaClave &fila = tabla.filas[*encontrada];
    // The row matched by its reference, or else by its code.
    return {fila.codigo, fila.claveReferencia == clave ? fila.referencia : fila.codigo};
}

QStringList ReferenciasParecidas(const QString &texto, int maximo)
{
    const QString clave = ClaveBusqueda(texto);
    if (clave.isEmpty() || maximo <= 0)
        return {};
    // One list per distance, each in table order.
    std::array<QStringList, DistanciaMaxima + 1> porDistancia;
    for (const FilaClave &fila : tablaClaves().filas) {
        const int d = distancia(clave, fila.claveReferencia);
        if (d <= DistanciaMaxima && !porDistancia[d].contains(fila.referencia))
            porDistancia[d].append(fila.referencia);
    }
    QStringList parecidas;
    for (const QStringList &lista : porDistancia) {
        for (const QString &referencia : lista) {
            if (parecidas.size() == maximo)
                return parecidas;
            parecidas.append(referencia);
        }
    }
    return parecidas;
}

} // namespace UBuscarBomba

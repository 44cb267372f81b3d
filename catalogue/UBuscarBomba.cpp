#include "catalogue/UBuscarBomba.h"

#include "catalogue/BombaConst.h"
#include "catalogue/CatalogoEnUso.h"
#include "platform/Text.h"

#include <deque>

namespace UBuscarBomba {

Columna EqMarca;
Columna EqReferencia;
Columna EqCodigo;

namespace {

enum ColumnaTabla : std::size_t { Marca, Referencia, Codigo };

using Textos = std::array<QList<QString>, 3>;

// The rows of the catalogue in use as strings that do not own their
// characters: they point into one UTF-16 buffer converted once per
// catalogue, so every fill copies pointers instead of converting and
// allocating 2991 strings. The buffers of catalogues used before stay: a
// cell filled from one may still be read until the next fill.
const Textos &textosIncorporados()
{
    static std::deque<QString> almacenes;
    static Textos columnas;
    static int generacion = -1;
    if (generacion == CatalogoEnUso::Generacion())
        return columnas;
    generacion = CatalogoEnUso::Generacion();
    const std::span<const EquivalenciaConst> filas = CatalogoEnUso::Equivalencias();
    QString &almacen = almacenes.emplace_back();
    for (const EquivalenciaConst &e : filas)
        almacen.append(QString::fromUtf8(e.marca)).append(QString::fromUtf8(e.referencia))
            .append(QString::fromUtf8(e.codigo));
    const QChar *siguiente = almacen.constData();
    const auto vista = [&siguiente](const char *celda) {
        const qsizetype largo = QString::fromUtf8(celda).size();
        const QString texto = QString::fromRawData(siguiente, largo);
        siguiente += largo;
        return texto;
    };
    for (QList<QString> &columna : columnas)
        columna.resize(qsizetype(filas.size()));
    for (std::size_t fila = 0; fila < filas.size(); ++fila) {
        const EquivalenciaConst &e = filas[fila];
        columnas[Marca][qsizetype(fila)] = vista(e.marca);
        columnas[Referencia][qsizetype(fila)] = vista(e.referencia);
        columnas[Codigo][qsizetype(fila)] = vista(e.codigo);
    }
    return columnas;
}

} // namespace

void LlenarEquivalencias()
{
    const Textos &textos = textosIncorporados();
    const auto filas = std::size_t(textos[Marca].size());
    for (Columna *columna : {&EqMarca, &EqReferencia, &EqCodigo})
        columna->resize(filas);
    for (std::size_t fila = 0; fila < filas; ++fila) {
        EqMarca[fila] = textos[Marca][qsizetype(fila)];
        EqReferencia[fila] = textos[Referencia][qsizetype(fila)];
        EqCodigo[fila] = textos[Codigo][qsizetype(fila)];
    }
}

QString BuscarCodigo(const QString &referencia)
{
    // A copy taken before the fill, which rewrites the cells: the text passed
    // in may be one of them. The trims are views, so none of them allocates.
    const QString texto = referencia;
    LlenarEquivalencias();
    QString codigo;
    for (std::size_t fila = 0; fila < EqReferencia.size(); ++fila) {
        if (platform::TrimView(texto) == platform::TrimView(EqReferencia[fila])
            || platform::TrimView(texto) == platform::TrimView(EqCodigo[fila]))
            codigo = EqCodigo[fila];
    }
    return codigo;
}

} // namespace UBuscarBomba

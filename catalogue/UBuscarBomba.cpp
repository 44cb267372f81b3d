#include "UBuscarBomba.h"

#include "BombaConst.h"
#include "Text.h"

namespace UBuscarBomba {

Columna EqMarca;
Columna EqReferencia;
Columna EqCodigo;

namespace {

enum ColumnaTabla : std::size_t { Marca, Referencia, Codigo };

// The built-in rows as strings that do not own their characters: they point
// into one UTF-16 buffer converted once, so every fill copies pointers instead
// of converting and allocating 2991 strings.
const std::array<Columna, 3> &textosIncorporados()
{
    static const QString almacen = [] {
        QString texto;
        for (const EquivalenciaConst &e : EquivalenciasIncorporadas)
            texto.append(QString::fromUtf8(e.marca)).append(QString::fromUtf8(e.referencia))
                .append(QString::fromUtf8(e.codigo));
        return texto;
    }();
    static const std::array<Columna, 3> columnas = [] {
        std::array<Columna, 3> vistas;
        const QChar *siguiente = almacen.constData();
        const auto vista = [&siguiente](const char *celda) {
            const qsizetype largo = QString::fromUtf8(celda).size();
            const QString texto = QString::fromRawData(siguiente, largo);
            siguiente += largo;
            return texto;
        };
        for (std::size_t fila = 0; fila < NumEquivalencias; ++fila) {
            const EquivalenciaConst &e = EquivalenciasIncorporadas[fila];
            vistas[Marca][fila] = vista(e.marca);
            vistas[Referencia][fila] = vista(e.referencia);
            vistas[Codigo][fila] = vista(e.codigo);
        }
        return vistas;
    }();
    return columnas;
}

} // namespace

void LlenarEquivalencias()
{
    const std::array<Columna, 3> &textos = textosIncorporados();
    for (std::size_t fila = 0; fila < NumEquivalencias; ++fila) {
        EqMarca[fila] = textos[Marca][fila];
        EqReferencia[fila] = textos[Referencia][fila];
        EqCodigo[fila] = textos[Codigo][fila];
    }
}

QString BuscarCodigo(const QString &referencia)
{
    // A copy taken before the fill, which rewrites the cells: the text passed
    // in may be one of them. The trims are views, so none of them allocates.
    const QString texto = referencia;
    LlenarEquivalencias();
    QString codigo;
    for (std::size_t fila = 0; fila < NumEquivalencias; ++fila) {
        if (platform::TrimView(texto) == platform::TrimView(EqReferencia[fila])
            || platform::TrimView(texto) == platform::TrimView(EqCodigo[fila]))
            codigo = EqCodigo[fila];
    }
    return codigo;
}

} // namespace UBuscarBomba

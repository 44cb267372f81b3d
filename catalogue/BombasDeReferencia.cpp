#include "BombasDeReferencia.h"

#include "BombaConst.h"
#include "BusquedaPorClave.h"

#include <QHash>

namespace UBuscarBomba {

namespace {

// Built once, on the first question: for each key, the codes of the rows
// that have it as their reference's or their code's key, in table order.
const QHash<QString, QStringList> &codigosPorClave()
{
    static const QHash<QString, QStringList> tabla = [] {
        QHash<QString, QStringList> t;
        const auto anotar = [&t](const QString &clave, const QString &codigo) {
            QStringList &codigos = t[clave];
            if (!codigos.contains(codigo))
                codigos.append(codigo);
        };
        for (const EquivalenciaConst &e : EquivalenciasIncorporadas) {
            const QString codigo = QString::fromUtf8(e.codigo);
            anotar(ClaveBusqueda(QString::fromUtf8(e.referencia)), codigo);
            anotar(ClaveBusqueda(codigo), codigo);
        }
        return t;
    }();
    return tabla;
}

} // namespace

QStringList BombasDeReferencia(const QString &texto)
{
    const QString clave = ClaveBusqueda(texto);
    if (clave.isEmpty())
        return {};
    return codigosPorClave().value(clave);
}

} // namespace UBuscarBomba

#include "catalogue/BombasDeReferencia.h"

#include "catalogue/BombaConst.h"
#include "catalogue/BusquedaPorClave.h"
#include "catalogue/CatalogoEnUso.h"

#include <QHash>

namespace UBuscarBomba {

namespace {

// Built on the first question, and again when the catalogue in use changes:
// for each key, the codes of the rows that have it as their reference's or
// their code's key, in table order.
const QHash<QString, QStringList> &codigosPorClave()
{
    return CatalogoEnUso::TablaDelCatalogo([] {
        QHash<QString, QStringList> t;
        const auto anotar = [&t](const QString &clave, const QString &codigo) {
            QStringList &codigos = t[clave];
            if (!codigos.contains(codigo))
                codigos.append(codigo);
        };
        for (const EquivalenciaConst &e : CatalogoEnUso::Equivalencias()) {
            const QString codigo = QString::fromUtf8(e.codigo);
            anotar(ClaveBusqueda(QString::fromUtf8(e.referencia)), codigo);
            anotar(ClaveBusqueda(codigo), codigo);
        }
        return t;
    });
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

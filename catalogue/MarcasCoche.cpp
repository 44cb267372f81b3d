/*
 * Brings the make names of the cross-reference rows to one spelling and finds the pump codes
 * listed for a car make. MarcaCocheDe converts both the rows' makes and the make asked for, so
 * that different spellings meet. MarcasDeLaCaja merges the two lists of makes into one.
 */
#include "catalogue/MarcasCoche.h"

#include "catalogue/BombaConst.h"
#include "catalogue/CatalogoEnUso.h"
#include "platform/Text.h"

#include <QHash>

QStringList MarcasDeLaCaja()
{
    QStringList marcas = MarcasCoche;
    for (const QString &otra : OtrasMarcasCoche) {
        qsizetype i = 0;
        // Stops at the first name that does not sort before the new one, so the result is in order
        // only if MarcasCoche already is.
        while (i < marcas.size() && marcas[i].compare(otra, Qt::CaseInsensitive) < 0)
            ++i;
        marcas.insert(i, otra);
    }
    return marcas;
}

QString MarcaCocheDe(const QString &marca)
{
    static const QHash<QString, QString> porNombre = [] {
        QHash<QString, QString> h;
        for (const QStringList *lista : {&MarcasCoche, &OtrasMarcasCoche}) {
            for (const QString &m : *lista)
                h.insert(m.toUpper(), m);
        }
        h.insert(QStringLiteral("VW"), QStringLiteral("Volkswagen"));
        return h;
    }();
    QString nombre = platform::Trim(marca).toUpper();
    // "vw van" becomes "VW VAN", then "VW", and gives "Volkswagen"; an unknown name gives an empty
    // text.
    if (nombre.endsWith(QStringLiteral(" VAN")))
        nombre.chop(4);
    return porNombre.value(nombre.trimmed());
}

QSet<QString> CodigosDeMarcaCoche(const QString &marca)
{
    // The car make of every row, read again when the catalogue in use changes.
    const QList<QString> &marcaDeFila = CatalogoEnUso::TablaDelCatalogo([] {
        QList<QString> l;
        l.reserve(qsizetype(CatalogoEnUso::Equivalencias().size()));
        for (const EquivalenciaConst &e : CatalogoEnUso::Equivalencias())
            l.append(MarcaCocheDe(QString::fromUtf8(e.marca)));
        return l;
    });
    const QString buscada = MarcaCocheDe(marca);
    QSet<QString> codigos;
    // Rows of an unknown make hold an empty text too, so without this return an unknown make would
    // collect all their codes.
    if (buscada.isEmpty())
        return codigos;
    for (qsizetype i = 0; i < marcaDeFila.size(); ++i) {
        if (marcaDeFila[i] == buscada)
            codigos.insert(QString::fromUtf8(CatalogoEnUso::Equivalencias()[std::size_t(i)].codigo));
    }
    return codigos;
}

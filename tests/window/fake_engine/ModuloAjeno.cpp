#include <QObject>
#include <QtPlugin>

// A Qt plugin of another kind, beside the engine stand-in: the engine loader
// must refuse it by its metadata, without loading it.
class ModuloAjeno : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "es.trevanto.ConsultarBombasAgua.Ajeno/1.0")
};

#include "ModuloAjeno.moc"

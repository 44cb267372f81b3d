/*
 * Keeps one program-wide choice between the built-in tables and a catalogue loaded from a file,
 * and hands out either in the same row form. Usar copies a catalogue's texts into storage of its
 * own and points the state at it; UsarIncorporado sets that pointer back to null. A change raises
 * the generation, by which tables derived from the rows know to be filled again.
 */
#include "catalogue/CatalogoEnUso.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

// Generated with the built-in tables from catalogue/cabecera.csv.
extern const char *const FechaIncorporada;
extern const char *const ProveedorIncorporado;

namespace CatalogoEnUso {

namespace {

// A loaded catalogue in the built-in tables' own form: rows of pointers
// into texts it owns.
struct Cargado
{
    QString fecha;
    QString proveedor;
    std::deque<std::string> textos; // a deque never moves what it holds
    std::vector<BombaConst> bombas;
    std::vector<EquivalenciaConst> equivalencias;

    // The pointer goes into a row and holds while this Cargado lives. A short text may lie inside
    // the string object itself, so a container that moved its strings could leave earlier rows
    // with dangling pointers.
    const char *guardar(const QString &texto)
    {
        textos.push_back(texto.toStdString());
        return textos.back().c_str();
    }
};

struct Estado
{
    // Every catalogue loaded stays until the program ends: the tables that
    // read one hold views of its texts until they are filled again. A shop
    // loads a few a month, some 100 kB each.
    std::vector<std::unique_ptr<Cargado>> cargados;
    // Null stands for the built-in catalogue.
    const Cargado *actual = nullptr;
    // Does not go back: loading a file and then returning to the built-in catalogue gives 1, then
    // 2, so a table filled from the file is filled again.
    int generacion = 0;
};

Estado &estado()
{
    static Estado e;
    return e;
}

} // namespace

// The view shows the catalogue in use at the time of the call; after a change it must be asked for
// again, as the old view still shows the former rows.
std::span<const BombaConst> Bombas()
{
    const Cargado *c = estado().actual;
    return c ? std::span<const BombaConst>(c->bombas) : std::span<const BombaConst>(BombasIncorporadas);
}

std::span<const EquivalenciaConst> Equivalencias()
{
    const Cargado *c = estado().actual;
    return c ? std::span<const EquivalenciaConst>(c->equivalencias)
             : std::span<const EquivalenciaConst>(EquivalenciasIncorporadas);
}

QString Fecha()
{
    const Cargado *c = estado().actual;
    return c ? c->fecha : QString::fromUtf8(FechaIncorporada);
}

QString Proveedor()
{
    const Cargado *c = estado().actual;
    return c ? c->proveedor : QString::fromUtf8(ProveedorIncorporado);
}

bool EsIncorporado()
{
    return estado().actual == nullptr;
}

int Generacion()
{
    return estado().generacion;
}

void Usar(const ArchivoCatalogo::Catalogo &catalogo)
{
    auto c = std::make_unique<Cargado>();
    c->fecha = catalogo.fecha;
    c->proveedor = catalogo.proveedor;
    c->bombas.reserve(std::size_t(catalogo.bombas.size()));
    for (const ArchivoCatalogo::Bomba &b : catalogo.bombas)
        c->bombas.push_back({c->guardar(b.codigo), c->guardar(b.refDolz), c->guardar(b.refAirtex),
                             c->guardar(b.refKVR), c->guardar(b.aplicaciones), b.precios[0], b.precios[1],
                             b.precios[2], b.precios[3]});
    c->equivalencias.reserve(std::size_t(catalogo.equivalencias.size()));
    for (const ArchivoCatalogo::Equivalencia &e : catalogo.equivalencias)
        c->equivalencias.push_back({c->guardar(e.marca), c->guardar(e.referencia), c->guardar(e.codigo)});
    Estado &s = estado();
    // Taken before the move, which leaves c null; a null here would select the built-in catalogue.
    s.actual = c.get();
    s.cargados.push_back(std::move(c));
    ++s.generacion;
}

void UsarIncorporado()
{
    Estado &s = estado();
    // Nothing changes in this case, so the generation stays and no table is rebuilt.
    if (s.actual == nullptr)
        return;
    s.actual = nullptr;
    ++s.generacion;
}

namespace {

// Copies the rows into texts the result owns; the date and the supplier stay empty for the caller
// to set.
ArchivoCatalogo::Catalogo comoArchivo(std::span<const BombaConst> bombas,
                                      std::span<const EquivalenciaConst> equivalencias)
{
    ArchivoCatalogo::Catalogo c;
    for (const BombaConst &b : bombas)
        c.bombas.append({QString::fromUtf8(b.codigo), QString::fromUtf8(b.refDolz), QString::fromUtf8(b.refAirtex),
                         QString::fromUtf8(b.refKVR), QString::fromUtf8(b.aplicaciones),
                         {b.coste, b.pvpDolz, b.precioIntercambio, b.precioInternet}});
    for (const EquivalenciaConst &e : equivalencias)
        c.equivalencias.append({QString::fromUtf8(e.marca), QString::fromUtf8(e.referencia), QString::fromUtf8(e.codigo)});
    return c;
}

} // namespace

// Reads the built-in tables directly, so the result is the same while a loaded catalogue is in
// use.
ArchivoCatalogo::Catalogo Incorporado()
{
    ArchivoCatalogo::Catalogo c = comoArchivo(BombasIncorporadas, EquivalenciasIncorporadas);
    c.fecha = QString::fromUtf8(FechaIncorporada);
    c.proveedor = QString::fromUtf8(ProveedorIncorporado);
    return c;
}

ArchivoCatalogo::Catalogo Actual()
{
    ArchivoCatalogo::Catalogo c = comoArchivo(Bombas(), Equivalencias());
    c.fecha = Fecha();
    c.proveedor = Proveedor();
    return c;
}

} // namespace CatalogoEnUso

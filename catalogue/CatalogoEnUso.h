#pragma once

#include "catalogue/ArchivoCatalogo.h"
#include "catalogue/BombaConst.h"

#include <QString>

#include <span>
#include <type_traits>

// The catalogue the lookups, the pump list and the prices read: the
// built-in one, until a catalogue file is put in its place. The tables
// that read it (the cross-reference table, the keys, the pump catalogue)
// notice a change by its generation and read it again.
namespace CatalogoEnUso {

[[nodiscard]] std::span<const BombaConst> Bombas();
[[nodiscard]] std::span<const EquivalenciaConst> Equivalencias();
// yyyy-MM-dd, and the supplier's name, from the catalogue's header.
[[nodiscard]] QString Fecha();
[[nodiscard]] QString Proveedor();
[[nodiscard]] bool EsIncorporado();
// Grows by one at every change: 0 for the built-in catalogue at start.
[[nodiscard]] int Generacion();

// The catalogue of a file read without a fault.
void Usar(const ArchivoCatalogo::Catalogo &catalogo);
void UsarIncorporado();

// A table made from the catalogue in use by `construir`, kept until the
// catalogue changes; one for each place it is called from (each lambda is a
// type of its own).
template <typename Construir>
[[nodiscard]] const std::invoke_result_t<Construir> &TablaDelCatalogo(Construir construir)
{
    static std::invoke_result_t<Construir> tabla;
    static int generacion = -1;
    if (generacion != Generacion()) {
        generacion = Generacion();
        tabla = construir();
    }
    return tabla;
}

// The built-in catalogue, as its file writes it.
[[nodiscard]] ArchivoCatalogo::Catalogo Incorporado();
// The catalogue in use.
[[nodiscard]] ArchivoCatalogo::Catalogo Actual();

} // namespace CatalogoEnUso

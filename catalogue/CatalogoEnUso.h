#pragma once

#include "ArchivoCatalogo.h"
#include "BombaConst.h"

#include <QString>

#include <span>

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

// The built-in catalogue, as its file writes it.
[[nodiscard]] ArchivoCatalogo::Catalogo Incorporado();
// The catalogue in use.
[[nodiscard]] ArchivoCatalogo::Catalogo Actual();

} // namespace CatalogoEnUso

#pragma once

#include "TamanosIncorporados.h"

#include <QString>

#include <array>

// The cross-reference table: any brand's pump reference -> KVR code.
// Three parallel columns, rows 0..NumEquivalencias - 1 in the order of
// equivalencias.csv, empty until the first lookup and refilled by every lookup.
namespace UBuscarBomba {

using Columna = std::array<QString, NumEquivalencias>;

extern Columna EqMarca;      // the brand that issues the reference (never read)
extern Columna EqReferencia; // the reference as that brand writes it
extern Columna EqCodigo;     // the KVR code it stands for

// Sets every cell from the built-in content, row by row.
void LlenarEquivalencias();

// Fills the table, then scans every row: the trimmed input is compared with
// the trimmed reference, else with the trimmed code. The last matching row
// wins; no match gives empty text.
[[nodiscard]] QString BuscarCodigo(const QString &referencia);

} // namespace UBuscarBomba

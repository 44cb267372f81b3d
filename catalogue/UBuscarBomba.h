#pragma once

#include "catalogue/ColumnaEquivalencias.h"
#include "TamanosIncorporados.h"

#include <QString>

// The cross-reference table: any brand's pump reference -> KVR code.
// Three parallel columns, rows 0..NumEquivalencias - 1 in the order of
// equivalencias.csv, empty until the first lookup and refilled by every lookup
// (from a loaded catalogue file, as many rows as it has).
namespace UBuscarBomba {

using Columna = ColumnaEquivalencias<NumEquivalencias>;

extern Columna EqMarca;      // the brand that issues the reference (never read)
extern Columna EqReferencia; // the reference as that brand writes it
extern Columna EqCodigo;     // the KVR code it stands for

// Sets every cell from the catalogue in use, row by row.
void LlenarEquivalencias();

// Fills the table, then scans every row: the trimmed input is compared with
// the trimmed reference, else with the trimmed code. The last matching row
// wins; no match gives empty text.
[[nodiscard]] QString BuscarCodigo(const QString &referencia);

} // namespace UBuscarBomba

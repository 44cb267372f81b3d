#pragma once

#include <QString>
#include <QStringList>

namespace UBuscarBomba {

// Every pump a reference stands for in the cross-reference table: the codes
// of the rows whose reference or code has the text's search key (which
// takes in every row the text matches exactly), in table order, each once.
// The search shows one of them (BuscarReferencia, the last row deciding);
// more than one means the reference alone does not tell the pump. Empty
// when the text has no key or no row has it.
[[nodiscard]] QStringList BombasDeReferencia(const QString &texto);

} // namespace UBuscarBomba

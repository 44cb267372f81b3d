#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// References as clerks type them: with blanks, dots, dashes or slashes that
// the catalogue leaves out or puts elsewhere, in lower case, pasted with a
// tab. Trade catalogues compare a "search number" for this: the reference
// with its letters in capitals and only its letters and digits kept.
namespace UBuscarBomba {

// The search key: the text folded (TextoPlegado: full-width forms plain,
// Latin look-alikes Latin, a-z in capitals), every character that is not a
// letter or a digit left out. Leading zeros count.
[[nodiscard]] QString ClaveBusqueda(QStringView texto);

struct Hallazgo
{
    QString codigo; // empty when nothing matched
    // The reference as the catalogue writes it, when it was found by its key;
    // empty when the text matched as typed.
    QString referencia;
};

// The exact lookup first (BuscarCodigo: trimmed, as typed, the last matching
// row deciding); only when it finds nothing, the rows whose reference or code
// has the text's key, the last of them deciding.
[[nodiscard]] Hallazgo BuscarReferencia(const QString &texto);

// Up to `maximo` of the catalogue's references whose keys are at most two
// edits (a character added, left out or changed) from the text's key,
// closest first and, among equally close ones, in table order.
[[nodiscard]] QStringList ReferenciasParecidas(const QString &texto, int maximo = 3);

} // namespace UBuscarBomba

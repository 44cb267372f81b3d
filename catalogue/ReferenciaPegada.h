#pragma once

#include "catalogue/BusquedaPorClave.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// References as they come from PDFs, e-mails and other programs: in
// full-width forms, with Cyrillic or Greek letters that look like Latin
// ones, after the name of the maker that issues them ("DOLZ A954",
// "Ref. A954"), or two of them pasted at once ("A954 2555", "E104, E117").
namespace UBuscarBomba {

// The text as the search key reads it, punctuation kept: compatibility
// forms (full-width letters and digits, ligatures) in their plain ones,
// Cyrillic and Greek letters that look like Latin capitals as those
// capitals, and the letters a-z in capitals.
[[nodiscard]] QString TextoPlegado(QStringView texto);

struct ParteHallada
{
    QString texto;      // the part as it was pasted
    Hallazgo hallazgo;  // its code, and its reference as the catalogue writes it
};

struct BusquedaPegada
{
    // What the reference box then shows: the whole text, or the first of
    // its parts that was found. Its reference is the catalogue's spelling
    // whenever the text was not found as typed.
    Hallazgo hallazgo;
    // When the text held several references: those found, in the text's
    // order, and the parts that were not found.
    QList<ParteHallada> halladas;
    QStringList dejadas;
};

// BuscarReferencia first; when it finds nothing, the text without a leading
// maker's name the catalogue knows (its brands, "Ref." and the like), where
// what is left is found, the maker's own rows deciding; then the text's
// parts between blanks, commas and semicolons, makers' names among them
// left out: one alone is the reference ("A954 DOLZ"); of two or more, each.
[[nodiscard]] BusquedaPegada BuscarTextoPegado(const QString &texto);

} // namespace UBuscarBomba

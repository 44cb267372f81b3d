#include "ValidadorUnaLinea.h"

namespace {

// Every character the order memo would take as the end of a line.
bool esSalto(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

} // namespace

QValidator::State ValidadorUnaLinea::validate(QString &input, int &pos) const
{
    const auto salto = std::find_if(input.cbegin(), input.cend(), esSalto);
    if (salto == input.cend())
        return Acceptable;
    // The break came with the text just pasted or dropped, which ends at the
    // caret: only that text is cut there, and what stood after it stays.
    const int corte = int(salto - input.cbegin());
    input.remove(corte, qMax(pos, corte) - corte);
    input.truncate(int(std::find_if(input.cbegin() + corte, input.cend(), esSalto) - input.cbegin()));
    pos = corte;
    return Acceptable;
}

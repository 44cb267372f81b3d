#include "ValidadorUnaLinea.h"

QValidator::State ValidadorUnaLinea::validate(QString &input, int &pos) const
{
    // Every character the order memo would take as the end of a line.
    const auto salto = std::find_if(input.cbegin(), input.cend(), [](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
    if (salto != input.cend()) {
        input.truncate(int(salto - input.cbegin()));
        pos = qMin(pos, int(input.size()));
    }
    return Acceptable;
}

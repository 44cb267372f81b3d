#include "window/controls/ValidadorUnaLinea.h"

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
    if (m_juntarLineas) {
        // Each run of breaks: a blank between two lines, nothing at the
        // start of the text or at the end of what was pasted.
        QString junto;
        int nuevaPos = pos;
        for (int i = 0; i < input.size();) {
            if (!esSalto(input.at(i))) {
                junto.append(input.at(i++));
                continue;
            }
            int fin = i;
            while (fin < input.size() && esSalto(input.at(fin)))
                ++fin;
            const bool enBorde = i == 0 || fin == input.size() || fin == pos;
            if (!enBorde)
                junto.append(u' ');
            if (i < pos)
                nuevaPos -= qMin(fin, pos) - i - (enBorde ? 0 : 1);
            i = fin;
        }
        input = junto;
        pos = qMax(0, nuevaPos);
        return Acceptable;
    }
    const int corte = int(salto - input.cbegin());
    input.remove(corte, qMax(pos, corte) - corte);
    input.truncate(int(std::find_if(input.cbegin() + corte, input.cend(), esSalto) - input.cbegin()));
    pos = corte;
    return Acceptable;
}

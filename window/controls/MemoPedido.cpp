#include "window/controls/MemoPedido.h"

#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>

namespace {

// Every line of the order ends in CR LF, the last one too when it is included.
// The text is taken raw, as the lines were added: the editor's plain text
// would turn a no-break space into a plain one.
QString conFinesDeLinea(QString texto, bool hastaElFinal)
{
    texto.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    if (hastaElFinal)
        texto += QStringLiteral("\r\n");
    return texto;
}

} // namespace

MemoPedido::MemoPedido(QWidget *parent)
    : QPlainTextEdit(parent)
{
    permitirTeclado();
}

// Making the editor read-only leaves it selectable by mouse alone.
void MemoPedido::permitirTeclado()
{
    if (isReadOnly())
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void MemoPedido::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::ReadOnlyChange)
        permitirTeclado();
}

void MemoPedido::anadirLinea(const QString &linea)
{
    anadirLineas({linea});
}

void MemoPedido::anadirLineas(const QStringList &lineas)
{
    appendPlainText(lineas.join(u'\n'));
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::StartOfBlock);
    setTextCursor(cursor);
}

void MemoPedido::quitarLinea(qsizetype indice)
{
    const QTextBlock bloque = document()->findBlockByNumber(int(indice));
    if (!bloque.isValid())
        return;
    QTextCursor cursor(bloque);
    // The line with the break after it, or before it for the last line.
    if (bloque.next().isValid())
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    else if (bloque.previous().isValid())
        cursor.setPosition(bloque.position() - 1);
    if (!bloque.next().isValid())
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // The caret stays on the line that took its place.
    QTextCursor caret(document()->findBlockByNumber(qMin(int(indice), document()->blockCount() - 1)));
    setTextCursor(caret);
}

qsizetype MemoPedido::lineaDelCursor() const
{
    if (document()->isEmpty())
        return -1;
    const QTextCursor cursor = textCursor();
    const QTextBlock inicio = document()->findBlock(cursor.selectionStart());
    const QTextBlock fin = document()->findBlock(cursor.selectionEnd());
    return inicio == fin ? inicio.blockNumber() : -1;
}

QMimeData *MemoPedido::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    // The last line's end is part of the text, though the editor shows no empty line after it.
    const bool hastaElFinal = cursor.hasSelection() && cursor.selectionEnd() == document()->characterCount() - 1;
    auto *datos = new QMimeData;
    datos->setText(conFinesDeLinea(cursor.selection().toRawText(), hastaElFinal));
    return datos;
}

void MemoPedido::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The double click copies the order; it selects no word.
    event->accept();
    emit dobleClic();
}

#include "MemoPedido.h"

#include <QMimeData>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextDocumentFragment>

MemoPedido::MemoPedido(QWidget *parent)
    : QPlainTextEdit(parent)
{
}

QString MemoPedido::textoPedido() const
{
    if (document()->isEmpty())
        return {};
    return toPlainText().replace(u'\n', QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QMimeData *MemoPedido::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    QString texto = cursor.selection().toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    // The last line's end is part of the text, though the editor shows no empty line after it.
    if (cursor.hasSelection() && cursor.selectionEnd() == document()->characterCount() - 1)
        texto += QStringLiteral("\r\n");
    auto *datos = new QMimeData;
    datos->setText(texto);
    return datos;
}

void MemoPedido::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The double click copies the order; it selects no word.
    event->accept();
    emit dobleClic();
}

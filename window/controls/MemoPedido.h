#pragma once

#include <QPlainTextEdit>

// The order memo. Its text is lines each ended by CR LF, which is what every
// copy from it puts on the clipboard, whatever way the user copies. Read-only,
// it still lets the keyboard move its caret and select, so the order can be
// read line by line, by a screen reader too.
class MemoPedido : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit MemoPedido(QWidget *parent = nullptr);

    // Adds a line at the end of the order. Nothing stays selected and the caret
    // goes to the new line's start, so the line never looks copied, nor does
    // a copy take it.
    void anadirLinea(const QString &linea);
    // Takes the line at that place (from 0) out of the memo.
    void quitarLinea(qsizetype indice);
    // The line the caret is on, when no more than that line is selected; -1
    // when the memo is empty or the selection spans several lines.
    [[nodiscard]] qsizetype lineaDelCursor() const;

signals:
    void dobleClic();

protected:
    [[nodiscard]] QMimeData *createMimeDataFromSelection() const override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void permitirTeclado();
};

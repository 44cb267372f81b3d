#pragma once

#include <QListWidget>

// The pump list. Tells apart the selections the user makes from those the
// program makes, which raise nothing. The user's selection is what the
// window shows: every change the user makes, and a click on the entry already
// selected, is told once. Only the left button picks an entry, and only the
// program leaves the list without a selection. A screen reader hears each
// entry with its place in the list: "E104, 1 de 3".
class ListaBombas : public QListWidget
{
    Q_OBJECT

public:
    explicit ListaBombas(QWidget *parent = nullptr);

    // The row of the entry under a point of the screen; -1 off the entries.
    [[nodiscard]] int filaEn(QPoint global) const;

signals:
    void pulsadaPorUsuario();

protected:
    [[nodiscard]] QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                                       const QEvent *event) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    [[nodiscard]] int filaSeleccionada() const;
    void numerar();

    // The selected row when the left button went down; -2 while it is up.
    int m_filaAlPulsar = -2;
};

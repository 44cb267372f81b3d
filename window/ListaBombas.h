#pragma once

#include <QListWidget>

// The pump list. Tells apart the selections the user makes (a click on an
// entry, even the selected one, or a key that moves the selection) from those
// the program makes, which raise nothing.
class ListaBombas : public QListWidget
{
    Q_OBJECT

public:
    explicit ListaBombas(QWidget *parent = nullptr);

signals:
    void pulsadaPorUsuario();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

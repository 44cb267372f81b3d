#pragma once

#include <QFocusFrame>
#include <QPointer>

// A frame drawn over the edge of the window's control that has the keyboard
// focus, whatever the style draws or leaves out: two pixels of the window's
// text colour, so read-only fields, the pump list, the order memo and the
// product page show the focus as clearly as the buttons. Controls without
// the focus look as designed. Being a focus frame, screen readers and the
// window's list of controls leave it out.
class MarcoFoco : public QFocusFrame
{
    Q_OBJECT

public:
    // Follows the focus among the controls of the window that the control,
    // where the frame starts, lies in.
    explicit MarcoFoco(QWidget *control);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void seguirFoco();

    QPointer<QWidget> m_ventana;
};

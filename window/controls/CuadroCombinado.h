#pragma once

#include <QComboBox>

// An editable combo box that behaves as the window's users expect from one:
// it selects its whole text when it takes the focus, so typing replaces it,
// and the mouse wheel changes its item only while it has the focus.
class CuadroCombinado : public QComboBox
{
    Q_OBJECT

public:
    explicit CuadroCombinado(QWidget *parent = nullptr);

signals:
    // After the box has dealt with losing the focus itself.
    void focoPerdido(Qt::FocusReason razon);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
};

#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <memory>

// Watches for modal boxes while it lives; records and closes each with its OK button.
// A test creates it before the code that opens a box, so the box's own event loop
// runs the polling and the call returns once the box is closed.
class VigiaCajas
{
public:
    struct Caja
    {
        QString titulo;
        QString texto;
        QMessageBox::Icon icono = QMessageBox::NoIcon;
        QStringList botones;
        Qt::TextFormat formato = Qt::AutoText;
    };

    VigiaCajas()
        : m_temporizador(std::make_unique<QTimer>())
    {
        m_temporizador->setInterval(10);
        QObject::connect(m_temporizador.get(), &QTimer::timeout, m_temporizador.get(), [this] { mirar(); });
        m_temporizador->start();
    }

    VigiaCajas(const VigiaCajas &) = delete;
    VigiaCajas &operator=(const VigiaCajas &) = delete;

    [[nodiscard]] const QList<Caja> &cajas() const { return m_cajas; }

private:
    void mirar()
    {
        auto *caja = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A box being closed can still be on top for one more tick.
        if (caja == nullptr || caja == m_cerrando)
            return;

        Caja vista;
        vista.titulo = caja->windowTitle();
        vista.texto = caja->text();
        vista.icono = caja->icon();
        vista.formato = caja->textFormat();
        const QList<QAbstractButton *> botones = caja->buttons();
        for (const QAbstractButton *boton : botones)
            vista.botones << boton->text();
        m_cajas << vista;

        m_cerrando = caja;
        QAbstractButton *aceptar = caja->button(QMessageBox::Ok);
        if (aceptar == nullptr && !botones.isEmpty())
            aceptar = botones.front();
        if (aceptar != nullptr)
            aceptar->click();
        else
            caja->reject();
    }

    QList<Caja> m_cajas;
    QPointer<QMessageBox> m_cerrando;
    // Last, so it stops before the records go.
    std::unique_ptr<QTimer> m_temporizador;
};

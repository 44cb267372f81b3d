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
class ModalBoxWatcher
{
public:
    struct Box
    {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        Qt::TextFormat textFormat = Qt::AutoText;
    };

    ModalBoxWatcher()
        : m_timer(std::make_unique<QTimer>())
    {
        m_timer->setInterval(10);
        QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { poll(); });
        m_timer->start();
    }

    ModalBoxWatcher(const ModalBoxWatcher &) = delete;
    ModalBoxWatcher &operator=(const ModalBoxWatcher &) = delete;

    [[nodiscard]] const QList<Box> &boxes() const { return m_boxes; }

private:
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A box being closed can still be on top for one more tick.
        if (box == nullptr || box == m_closing)
            return;

        Box seen;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.textFormat = box->textFormat();
        const QList<QAbstractButton *> buttons = box->buttons();
        for (const QAbstractButton *button : buttons)
            seen.buttons << button->text();
        m_boxes << seen;

        m_closing = box;
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        if (ok == nullptr && !buttons.isEmpty())
            ok = buttons.front();
        if (ok != nullptr)
            ok->click();
        else
            box->reject();
    }

    QList<Box> m_boxes;
    QPointer<QMessageBox> m_closing;
    // Last, so it stops before the records go.
    std::unique_ptr<QTimer> m_timer;
};

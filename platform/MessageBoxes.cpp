#include "MessageBoxes.h"

#include "Exceptions.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

// Every box: the application's title, the text as plain text, modal for the
// whole application.
void prepareBox(QMessageBox &box)
{
    box.setWindowTitle(ApplicationTitle());
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
}

void showBox(QMessageBox::Icon icon, const QString &text, QWidget *parent)
{
    QMessageBox box(icon, QString(), text, QMessageBox::Ok, parent);
    prepareBox(box);
    box.exec();
}

// The error's message, with the full stop the box adds when it is missing.
QString ErrorBoxText(const std::exception &error)
{
    const auto *own = dynamic_cast<const Exception *>(&error);
    QString text = own ? own->message() : QString::fromUtf8(error.what());
    if (!text.endsWith(u'.'))
        text += u'.';
    return text;
}

} // namespace

QString ApplicationTitle()
{
    return QCoreApplication::applicationName();
}

void ShowMessage(const QString &text, QWidget *parent)
{
    showBox(QMessageBox::NoIcon, text, parent);
}

void ShowException(const std::exception &error, QWidget *parent)
{
    showBox(QMessageBox::Critical, ErrorBoxText(error), parent);
}

bool AskToProceed(const QString &text, const QString &proceed, const QString &back, QWidget *parent)
{
    QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::NoButton, parent);
    prepareBox(box);
    QPushButton *proceedButton = box.addButton(proceed, QMessageBox::AcceptRole);
    QPushButton *backButton = box.addButton(back, QMessageBox::RejectRole);
    box.setDefaultButton(backButton);
    box.setEscapeButton(backButton);
    box.exec();
    return box.clickedButton() == proceedButton;
}

} // namespace platform

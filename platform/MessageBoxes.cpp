#include "MessageBoxes.h"

#include "Exceptions.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace platform {

namespace {

void showBox(QMessageBox::Icon icon, const QString &text, QWidget *parent)
{
    QMessageBox box(icon, ApplicationTitle(), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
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

} // namespace platform

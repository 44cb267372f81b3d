#include "DecimalSeparator.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>

namespace platform {

DecimalSeparator::DecimalSeparator(QObject *parent, Source source)
    : QObject(parent)
    , m_source(source ? std::move(source) : Source(&DecimalSeparator::fromSystemLocale))
    , m_value(m_source())
{
    if (auto *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

void DecimalSeparator::reload()
{
    m_value = m_source();
}

QChar DecimalSeparator::fromSystemLocale()
{
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

bool DecimalSeparator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::LocaleChange)
        reload();
    return QObject::eventFilter(watched, event);
}

} // namespace platform

#include "DecimalSeparator.h"

#include "RegionalSettings.h"

#include <QCoreApplication>
#include <QEvent>

namespace platform {

DecimalSeparator::DecimalSeparator(QObject *parent, Source source)
    : QObject(parent)
    , m_source(source ? std::move(source) : Source(&DecimalSeparator::fromSystemLocale))
    , m_value(m_source())
{
    if (auto *app = QCoreApplication::instance())
        app->installEventFilter(this);
    connect(new RegionalSettings(this), &RegionalSettings::changed, this, &DecimalSeparator::reload);
}

void DecimalSeparator::reload()
{
    m_value = m_source();
}

QChar DecimalSeparator::fromSystemLocale()
{
    return RegionalSettings::decimalSeparator();
}

bool DecimalSeparator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::LocaleChange)
        reload();
    return QObject::eventFilter(watched, event);
}

} // namespace platform

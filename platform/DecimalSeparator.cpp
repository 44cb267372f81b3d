#include "platform/DecimalSeparator.h"

#include "platform/RegionalSettings.h"

namespace platform {

DecimalSeparator::DecimalSeparator(QObject *parent, Source source)
    : QObject(parent)
    , m_source(source ? std::move(source) : Source(&DecimalSeparator::fromSystemLocale))
    , m_value(m_source())
{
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

} // namespace platform

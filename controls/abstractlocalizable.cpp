/*
 * Stores the language a screen's texts were last set in. acceptLanguage compares that stored name
 * with the current language, updating it and returning true only on a change.
 */
#include "abstractlocalizable.h"

AbstractLocalizable::AbstractLocalizable() = default;

AbstractLocalizable::~AbstractLocalizable() = default;

QString AbstractLocalizable::localeName() const
{
    return m_localeName;
}

void AbstractLocalizable::setLocaleName(const QString &name)
{
    m_localeName = name;
}

bool AbstractLocalizable::acceptLanguage(const QString &current)
{
    if (m_localeName == current)
        return false;
    m_localeName = current;
    return true;
}

#pragma once

// The product name and version the screens show. Any thread.

#include <QString>

namespace AppVersion {

inline QString productName()
{
    return QStringLiteral("Hearthly");
}

inline QString version()
{
    return QStringLiteral("7.9.5");
}

inline QString productAndVersion()
{
    return productName() + QLatin1Char(' ') + version();
}

} // namespace AppVersion

#pragma once

// The product name and version the screens show. Any thread.

#include "hearthlyversion.h"

#include <QString>

namespace AppVersion {

inline QString productName()
{
    return QStringLiteral("Hearthly");
}

inline QString version()
{
    // One number for the program, its screens and its package: the project's version in CMake.
    return QStringLiteral(HEARTHLY_VERSION);
}

inline QString productAndVersion()
{
    return productName() + QLatin1Char(' ') + version();
}

} // namespace AppVersion

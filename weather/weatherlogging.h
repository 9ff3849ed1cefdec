#pragma once

#include <QLoggingCategory>

// Messages of the forecast fetcher and the weather tile.
Q_DECLARE_LOGGING_CATEGORY(lcWeather)

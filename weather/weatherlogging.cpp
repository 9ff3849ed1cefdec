#include "weatherlogging.h"

// Defines the category under which the weather fetcher and tile log their debug and warning
// messages.
Q_LOGGING_CATEGORY(lcWeather, "hearthly.weather")

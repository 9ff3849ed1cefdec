// Any bytes as a weather informer's answer: the reader either accepts them or leaves the forecast untouched, and
// an accepted document gives the same forecast when read again.

#include "forecastclass.h"
#include "quietlogging.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    quietLogging();
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));

    ForecastClass::Forecast forecast;
    forecast.name = QStringLiteral("owner");
    forecast.cityId = QStringLiteral("27612");
    const ForecastClass::Forecast before = forecast;
    if (!ForecastClass::parse(bytes, &forecast)) {
        if (forecast != before)
            std::abort();
        return 0;
    }
    if (forecast.cityId != before.cityId || forecast.name.isEmpty())
        std::abort();
    ForecastClass::Forecast again = before;
    if (!ForecastClass::parse(bytes, &again) || again != forecast)
        std::abort();
    return 0;
}

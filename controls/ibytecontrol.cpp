#include "ibytecontrol.h"

#include <QtGlobal>
#include <cmath>
#include <limits>

IByteControl::~IByteControl() = default;

int IByteControl::toRaw(double value, double max, double min, double scale) const
{
    // A range of zero width has no position in it; dividing would give inf or NaN and an undefined int cast.
    if (qFuzzyCompare(max + 1.0, min + 1.0) || !std::isfinite(value))
        return 0;
    const double x = (value - min) / (max - min) * scale;
    // qRound's rule: half away from zero above 0, floor(x + 0.5) below it; both are floor(x + 0.5).
    const double rounded = std::floor(x + 0.5);
    if (!std::isfinite(rounded))
        return 0;
    if (rounded >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (rounded <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(rounded);
}

double IByteControl::toValue(double raw, double max, double min, double scale) const
{
    if (scale == 0.0)
        return min;
    return (max - min) * (raw / scale) + min;
}

/*
 * Implements WeatherControlV1's constructors, which forward name, textB and position to
 * BaseControlV1, its cloning through the copy constructor and its ControlTypes::Weather number.
 */
#include "weathercontrolv1.h"

#include "controltypes.h"

WeatherControlV1::WeatherControlV1() = default;

WeatherControlV1::WeatherControlV1(const QString &name, const QString &textB, double posX, double posY)
    : BaseControlV1(name, textB, posX, posY)
{
}

WeatherControlV1::~WeatherControlV1() = default;

WeatherControlV1 *WeatherControlV1::clone() const
{
    return new WeatherControlV1(*this);
}

int WeatherControlV1::controlType() const
{
    return ControlTypes::Weather;
}

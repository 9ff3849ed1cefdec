/*
 * A sensor derives directly from BaseControlV1, so unlike the other controls here it sets no data
 * length. currentImage maps state 0 to imageOn, 1 to imageOff, and any other state, negative ones
 * included, to imageDis.
 */
#include "sensorcontrolv1.h"

#include "controltypes.h"

SensorControlV1::SensorControlV1() = default;

SensorControlV1::SensorControlV1(const QString &name, const QString &textB, double posX, double posY)
    : BaseControlV1(name, textB, posX, posY)
{
}

SensorControlV1::~SensorControlV1() = default;

SensorControlV1 *SensorControlV1::clone() const
{
    return new SensorControlV1(*this);
}

int SensorControlV1::controlType() const
{
    return ControlTypes::Sensor;
}

QString SensorControlV1::currentImage() const
{
    switch (m_state) {
    case 0:
        return m_imageOn;
    case 1:
        return m_imageOff;
    default:
        return m_imageDis;
    }
}

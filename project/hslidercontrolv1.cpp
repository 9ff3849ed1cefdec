/*
 * A slider whose value is read from four reserved bytes, with the width chosen by typeD.
 */
#include "hslidercontrolv1.h"

#include "controltypes.h"

HSliderControlV1::HSliderControlV1()
{
    // Four bytes leave room for the widest typeD, 32-bit.
    setDataLength(4);
}

HSliderControlV1::HSliderControlV1(const QString &name, const QString &textB, double posX, double posY)
    : DynamicControlV1(name, textB, posX, posY)
{
    setDataLength(4);
}

HSliderControlV1::~HSliderControlV1() = default;

HSliderControlV1 *HSliderControlV1::clone() const
{
    return new HSliderControlV1(*this);
}

int HSliderControlV1::controlType() const
{
    return ControlTypes::HSlider;
}

bool HSliderControlV1::applyData()
{
    quint32 raw = 0;
    // With the default typeD 0, only the first value byte counts. With typeD 1, bytes 0x10 0x27
    // give 10000.
    if (!hasFullData() || !readByTypeD(&raw))
        return false;
    m_value = raw;
    return true;
}

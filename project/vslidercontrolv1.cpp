/*
 * Implements VSliderControlV1. Both constructors fix the data length at four bytes, and applyData
 * turns those bytes into the slider's value.
 */
#include "vslidercontrolv1.h"

#include "controltypes.h"

VSliderControlV1::VSliderControlV1()
{
    setDataLength(4);
}

VSliderControlV1::VSliderControlV1(const QString &name, const QString &textB, double posX, double posY)
    : DynamicControlV1(name, textB, posX, posY)
{
    setDataLength(4);
}

VSliderControlV1::~VSliderControlV1() = default;

VSliderControlV1 *VSliderControlV1::clone() const
{
    return new VSliderControlV1(*this);
}

int VSliderControlV1::controlType() const
{
    return ControlTypes::VSlider;
}

bool VSliderControlV1::applyData()
{
    quint32 raw = 0;
    // On a failure the previous value is left untouched; on success the unsigned 32-bit reading is
    // converted to double.
    if (!hasFullData() || !readByTypeD(&raw))
        return false;
    m_value = raw;
    return true;
}

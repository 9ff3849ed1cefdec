/*
 * Implements SwitchControlV1's constructors, its cloning through the copy constructor and its type
 * number, and picks the image shown from the lamp-driven state.
 */
#include "switchcontrolv1.h"

#include "controltypes.h"

SwitchControlV1::SwitchControlV1() = default;

SwitchControlV1::SwitchControlV1(const QString &name, const QString &textB, double posX, double posY)
    : BaseControlV1(name, textB, posX, posY)
{
}

SwitchControlV1::~SwitchControlV1() = default;

SwitchControlV1 *SwitchControlV1::clone() const
{
    return new SwitchControlV1(*this);
}

int SwitchControlV1::controlType() const
{
    return ControlTypes::Switch;
}

QString SwitchControlV1::currentImage() const
{
    // Only state 1 shows imageScene; 0 and every other value show imageOn.
    return m_state == 1 ? m_imageScene : m_imageOn;
}

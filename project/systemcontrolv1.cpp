/*
 * Implements SystemControlV1's constructors, which pass name, textB and position to BaseControlV1,
 * its cloning through the copy constructor and its ControlTypes::System number.
 */
#include "systemcontrolv1.h"

#include "controltypes.h"

SystemControlV1::SystemControlV1() = default;

SystemControlV1::SystemControlV1(const QString &name, const QString &textB, double posX, double posY)
    : BaseControlV1(name, textB, posX, posY)
{
}

SystemControlV1::~SystemControlV1() = default;

SystemControlV1 *SystemControlV1::clone() const
{
    return new SystemControlV1(*this);
}

int SystemControlV1::controlType() const
{
    return ControlTypes::System;
}

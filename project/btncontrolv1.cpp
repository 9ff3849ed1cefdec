/*
 * Button record: both constructors set a data length of 1, the type comes from ControlTypes::Btn,
 * and decoding is left to the base class.
 */
#include "btncontrolv1.h"

#include "controltypes.h"

BtnControlV1::BtnControlV1()
{
    setDataLength(1);
}

BtnControlV1::BtnControlV1(const QString &name, const QString &textB, double posX, double posY)
    : DynamicControlV1(name, textB, posX, posY)
{
    setDataLength(1);
}

BtnControlV1::~BtnControlV1() = default;

BtnControlV1 *BtnControlV1::clone() const
{
    return new BtnControlV1(*this);
}

int BtnControlV1::controlType() const
{
    return ControlTypes::Btn;
}

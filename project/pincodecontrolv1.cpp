/*
 * Both constructors set typeD to 2 and the data length to 4, so a pad read from a page file or
 * made in the editor starts with the same layout. clone goes through the defaulted copy
 * constructor, and controlType reports ControlTypes::Pincode.
 */
#include "pincodecontrolv1.h"

#include "controltypes.h"

PincodeControlV1::PincodeControlV1()
{
    setTypeD(2);
    setDataLength(4);
}

PincodeControlV1::PincodeControlV1(const QString &name, const QString &textB, double posX, double posY)
    : DynamicControlV1(name, textB, posX, posY)
{
    setTypeD(2);
    setDataLength(4);
}

PincodeControlV1::~PincodeControlV1() = default;

PincodeControlV1 *PincodeControlV1::clone() const
{
    return new PincodeControlV1(*this);
}

int PincodeControlV1::controlType() const
{
    return ControlTypes::Pincode;
}

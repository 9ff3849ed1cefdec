/*
 * Four-byte value record. Both constructors set a data length of 4, and applyData stores what
 * readByTypeD reads from those bytes.
 */
#include "bytecontrolv1.h"

#include "controltypes.h"

ByteControlV1::ByteControlV1()
{
    setDataLength(4);
}

ByteControlV1::ByteControlV1(const QString &name, const QString &textB, double posX, double posY)
    : DynamicControlV1(name, textB, posX, posY)
{
    setDataLength(4);
}

ByteControlV1::~ByteControlV1() = default;

ByteControlV1 *ByteControlV1::clone() const
{
    return new ByteControlV1(*this);
}

int ByteControlV1::controlType() const
{
    return ControlTypes::Byte;
}

bool ByteControlV1::applyData()
{
    quint32 raw = 0;
    // Short data or a failed read returns false and leaves m_value at its previous value.
    if (!hasFullData() || !readByTypeD(&raw))
        return false;
    m_value = raw;
    return true;
}

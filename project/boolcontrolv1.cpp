/*
 * Decodes a one-byte record into a single bit. Both constructors set a data length of 1, and
 * applyData picks bit bitNumber of the first value byte.
 */
#include "boolcontrolv1.h"

#include "controltypes.h"

BoolControlV1::BoolControlV1()
{
    setDataLength(1);
}

BoolControlV1::BoolControlV1(const QString &name, const QString &textB, double posX, double posY)
    : DynamicControlV1(name, textB, posX, posY)
{
    setDataLength(1);
}

BoolControlV1::~BoolControlV1() = default;

BoolControlV1 *BoolControlV1::clone() const
{
    return new BoolControlV1(*this);
}

int BoolControlV1::controlType() const
{
    return ControlTypes::Bool;
}

bool BoolControlV1::applyData()
{
    // On failure m_value keeps its previous value.
    if (m_bitNumber < 0 || m_bitNumber > 7 || !hasFullData())
        return false;
    const QByteArray v = valueBytes();
    if (v.isEmpty())
        return false;
    // A byte of 6 with bitNumber 1 gives (6 >> 1) & 1 = 1, so value is true.
    m_value = (quint8(v.at(0)) >> m_bitNumber) & 1;
    return true;
}

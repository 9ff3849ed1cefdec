/*
 * A heating channel bound to its channel's registers. The address is derived from swcNumber and
 * the project's addressing, and derived again when either changes. Four value bytes are decoded
 * into a temperature and two raw bytes.
 */
#include "heatcontrolv1.h"

#include "controltypes.h"

HeatControlV1::HeatControlV1()
{
    setDataLength(4);
    // This binds a new record to channel 1's registers.
    setSwcNumber(1);
}

HeatControlV1::HeatControlV1(const QString &name, const QString &textB, double posX, double posY)
    : DynamicControlV1(name, textB, posX, posY)
{
    setDataLength(4);
    setSwcNumber(1);
}

HeatControlV1::~HeatControlV1() = default;

HeatControlV1 *HeatControlV1::clone() const
{
    return new HeatControlV1(*this);
}

int HeatControlV1::controlType() const
{
    return ControlTypes::Heat;
}

void HeatControlV1::setSwcNumber(int n)
{
    m_swcNumber = n;
    // Two registers per heating channel.
    setByteAddress(addressing().heatAddress(n));
}

bool HeatControlV1::applyData()
{
    // Byte 2 of the value is never read.
    const QByteArray v = valueBytes();
    if (!hasFullData() || v.size() < 4)
        return false;
    // The step is 0.2 degrees, so byte 105 gives 21.0.
    m_temperature = quint8(v.at(0)) * 0.2;
    m_rawByte1 = quint8(v.at(1));
    m_rawByte3 = quint8(v.at(3));
    return true;
}

void HeatControlV1::addressingChanged()
{
    // Re-running setSwcNumber derives the address from the new start registers while keeping the
    // channel.
    setSwcNumber(m_swcNumber);
}

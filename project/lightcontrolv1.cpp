/*
 * A lamp record. Both constructors give it an 8-byte record and lamp 1. setLmpNumber() keeps the
 * register address in step with the lamp number through the current addressing. applyData()
 * decodes a full record into the run-time fields, and addressingChanged() rebinds the address when
 * the addressing is replaced.
 */
#include "lightcontrolv1.h"

#include "controltypes.h"

LightControlV1::LightControlV1()
{
    // This matches the 8 bytes that applyData() and the linked getters need before they read
    // anything.
    setDataLength(8);
    setLmpNumber(1);
}

LightControlV1::LightControlV1(const QString &name, const QString &textB, double posX, double posY)
    : DynamicControlV1(name, textB, posX, posY)
{
    setDataLength(8);
    setLmpNumber(1);
}

LightControlV1::~LightControlV1() = default;

LightControlV1 *LightControlV1::clone() const
{
    return new LightControlV1(*this);
}

int LightControlV1::controlType() const
{
    return ControlTypes::Light;
}

void LightControlV1::setLmpNumber(int n)
{
    m_lmpNumber = n;
    // Four registers per lamp.
    setByteAddress(addressing().lampAddress(n));
}

QString LightControlV1::currentImage() const
{
    return m_offFlag != 0 ? m_imageOff : m_imageOn;
}

bool LightControlV1::applyData()
{
    const QByteArray v = valueBytes();
    if (!hasFullData() || v.size() < 8)
        return false;
    const quint8 flags = quint8(v.at(0));
    // Bit 0 of v[0] set means lit, and the high nibble is the level; e.g. 0x51 gives offFlag 0 and
    // level 5.
    m_offFlag = (flags & 0x01) ? 0 : 1;
    m_level = flags >> 4;
    m_linkSwitch1 = quint8(v.at(1));
    m_linkSwitch2 = quint8(v.at(2));
    m_linkSwitch3 = quint8(v.at(3));
    m_linkSensor = quint8(v.at(4));
    m_linkScene = quint8(v.at(6));
    return true;
}

int LightControlV1::linkedSensorState() const
{
    const QByteArray v = valueBytes();
    if (!hasFullData() || v.size() < 8)
        return -1;
    return (quint8(v.at(0)) & 0x02) ? 0 : 1;
}

int LightControlV1::linkedSceneValue() const
{
    const QByteArray v = valueBytes();
    if (!hasFullData() || v.size() < 8)
        return -1;
    return quint8(v.at(7));
}

void LightControlV1::addressingChanged()
{
    // Recomputes the address from the kept lamp number, so a new lightstart moves the record with
    // it.
    setLmpNumber(m_lmpNumber);
}

/*
 * Both constructors fix the data length at 4. applyData turns the value bytes into the int that
 * currentImage compares with val. maxValue depends only on typeD: 1 gives 65535, and any other
 * typeD gives 255.
 */
#include "resbtcontrolv1.h"

#include "controltypes.h"

ResbtControlV1::ResbtControlV1()
{
    setDataLength(4);
}

ResbtControlV1::ResbtControlV1(const QString &name, const QString &textB, double posX, double posY)
    : DynamicControlV1(name, textB, posX, posY)
{
    setDataLength(4);
}

ResbtControlV1::~ResbtControlV1() = default;

ResbtControlV1 *ResbtControlV1::clone() const
{
    return new ResbtControlV1(*this);
}

int ResbtControlV1::controlType() const
{
    return ControlTypes::Resbt;
}

QString ResbtControlV1::currentImage() const
{
    return m_value == m_val ? m_imageOn : m_imageOff;
}

int ResbtControlV1::maxValue() const
{
    return typeD() == 1 ? 65535 : 255;
}

bool ResbtControlV1::applyData()
{
    quint32 raw = 0;
    // On partial or unreadable data nothing changes, so the last value, and with it the shown
    // image, stays.
    if (!hasFullData() || !readByTypeD(&raw))
        return false;
    // A 32-bit value above INT_MAX keeps its bit pattern.
    m_value = int(raw);
    return true;
}

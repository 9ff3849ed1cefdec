/*
 * Keeps a record's binding to controller memory consistent. Setting the byte address or data
 * length recomputes the offset inside the first register and the even number of bytes to fetch.
 * valueBytes and readByTypeD then slice and decode the received data. setAddressing tells
 * subclasses when the project's start registers change, so numbered records can derive their
 * address again.
 */
#include "dynamiccontrolv1.h"

#include "controltypes.h"

#include <QtGlobal>

DynamicControlV1::DynamicControlV1() = default;

DynamicControlV1::DynamicControlV1(const QString &name, const QString &textB, double posX, double posY)
    : BaseControlV1(name, textB, posX, posY)
{
}

DynamicControlV1::~DynamicControlV1() = default;

DynamicControlV1 *DynamicControlV1::clone() const
{
    return new DynamicControlV1(*this);
}

int DynamicControlV1::controlType() const
{
    return ControlTypes::Dynamic;
}

int DynamicControlV1::byteAddress() const
{
    return m_byteAddress;
}

void DynamicControlV1::setByteAddress(int address)
{
    m_byteAddress = address;
    // An odd address starts in the high byte of its first register.
    m_dataOffset = (address > 0 && address % 2 == 1) ? 1 : 0;
    // The offset changes the fetch length, so it is recomputed here as well as in setDataLength.
    updateReadLength();
}

void DynamicControlV1::setDataLength(int n)
{
    if (n <= 0)
        return;
    m_dataLength = qMin(n, MaxDataLength);
    updateReadLength();
}

void DynamicControlV1::updateReadLength()
{
    if (m_dataLength <= 0)
        return;
    // Registers are fetched whole.
    const int sum = m_dataOffset + m_dataLength;
    // Rounds up to whole registers. For example, address 7 with length 3 gives offset 1, a sum of
    // 4 and 4 bytes read. Address 6 with length 3 gives a sum of 3, so 4 bytes are read.
    m_readLength = sum + (sum % 2);
}

bool DynamicControlV1::applyData()
{
    return false;
}

QByteArray DynamicControlV1::valueBytes() const
{
    // This covers empty or short data that ends before the offset.
    if (m_dataOffset >= m_data.size())
        return QByteArray();
    // mid may return fewer than dataLength bytes when data is short.
    return m_data.mid(m_dataOffset, m_dataLength);
}

bool DynamicControlV1::readByTypeD(quint32 *value) const
{
    const QByteArray v = valueBytes();
    // Any typeD other than 1 or 2 is read as a single byte.
    const int width = m_typeD == 1 ? 2 : m_typeD == 2 ? 4 : 1;
    // The width is checked against the value bytes, which are capped at dataLength. A record with
    // length 1 and typeD 1 therefore always gets false here.
    if (v.size() < width)
        return false;
    quint32 result = 0;
    // The highest byte is shifted in first. For example, bytes 0x34 0x12 with typeD 1 give 0x1234.
    for (int i = width - 1; i >= 0; --i)
        result = (result << 8) | quint8(v.at(i));
    *value = result;
    return true;
}

void DynamicControlV1::setAddressing(const ControlAddressing &addressing)
{
    // An equal addressing triggers no re-derivation in subclasses.
    if (addressing == m_addressing)
        return;
    m_addressing = addressing;
    addressingChanged();
}

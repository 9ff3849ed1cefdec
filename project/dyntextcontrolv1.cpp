/*
 * A text record of 20 bytes by default. Its value bytes are cut at the controller's zero padding
 * and read in the local code page.
 */
#include "dyntextcontrolv1.h"

#include "controltypes.h"

DynTextControlV1::DynTextControlV1()
{
    // This matches the default maximum of 20, so readLength starts at 20.
    setDataLength(20);
}

DynTextControlV1::DynTextControlV1(const QString &name, const QString &textB, double posX, double posY)
    : DynamicControlV1(name, textB, posX, posY)
{
    setDataLength(20);
}

DynTextControlV1::~DynTextControlV1() = default;

DynTextControlV1 *DynTextControlV1::clone() const
{
    return new DynTextControlV1(*this);
}

int DynTextControlV1::controlType() const
{
    return ControlTypes::DynText;
}

void DynTextControlV1::setMaximum(int n)
{
    m_maximum = qBound(0, n, MaxDataLength);
    // For n = 0 the maximum becomes 0, but setDataLength keeps the previous length.
    setDataLength(m_maximum);
}

bool DynTextControlV1::applyData()
{
    if (!hasFullData())
        return false;
    QByteArray v = valueBytes();
    // The controller pads short texts with zero bytes.
    const int zero = v.indexOf('\0');
    // For example, "Hi\0\0" gives "Hi". Without a zero byte, all value bytes are kept.
    if (zero >= 0)
        v.truncate(zero);
    m_text = QString::fromLocal8Bit(v);
    return true;
}

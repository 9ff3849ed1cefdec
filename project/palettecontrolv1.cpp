#include "palettecontrolv1.h"

#include "controltypes.h"

PaletteControlV1::PaletteControlV1()
{
    setTypeD(2);
    setDataLength(4);
}

PaletteControlV1::PaletteControlV1(const QString &name, const QString &textB, double posX, double posY)
    : DynamicControlV1(name, textB, posX, posY)
{
    setTypeD(2);
    setDataLength(4);
}

PaletteControlV1::~PaletteControlV1() = default;

PaletteControlV1 *PaletteControlV1::clone() const
{
    return new PaletteControlV1(*this);
}

int PaletteControlV1::controlType() const
{
    return ControlTypes::Palette;
}

void PaletteControlV1::setByteAddress(int address)
{
    DynamicControlV1::setByteAddress(address);
    m_ownAddress = address;
}

void PaletteControlV1::setLmpNumber(int n)
{
    // Rebinding from one lamp to another must not take the first lamp's address as our own.
    const bool wasBound = m_lmpNumber >= 1;
    m_lmpNumber = n;
    if (n < 1) {
        setDataLength(4);
        setByteAddress(m_ownAddress);
        return;
    }
    const int own = wasBound ? m_ownAddress : byteAddress();
    setDataLength(32);
    // Four registers per lamp; the lamp's address must not become the palette's own.
    DynamicControlV1::setByteAddress(addressing().lampAddress(n));
    m_ownAddress = own;
}

bool PaletteControlV1::applyData()
{
    const QByteArray d = data();
    if (!hasFullData())
        return false;
    if (m_lmpNumber < 1) {
        if (d.size() < 3)
            return false;
        m_color = QColor(quint8(d.at(0)), quint8(d.at(1)), quint8(d.at(2)));
        return true;
    }
    if (d.size() < 17)
        return false;
    // Levels 11..15 would pass 255; a colour channel cannot, so they saturate.
    const auto channel = [&d](int i) { return qMin(255, (quint8(d.at(i)) >> 4) * 25); };
    m_color = QColor(channel(0), channel(8), channel(16));
    return true;
}

void PaletteControlV1::addressingChanged()
{
    if (m_lmpNumber >= 1)
        setLmpNumber(m_lmpNumber);
}

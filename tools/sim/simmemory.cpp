/*
 * Implements the register memory as a flat vector of 16-bit registers, where image byte n maps to
 * register offset + n/2, with even n as the low byte and odd n as the high byte. Words and double
 * words are built little-endian from bytes. Every write therefore ends in setReg, which widens a
 * single dirty range. takeDirty hands out that range once and resets it.
 */
#include "simmemory.h"

SimMemory::SimMemory(int offset) : m_regs(RegisterCount, 0), m_offset(offset) {}

quint16 SimMemory::reg(int address) const
{
    return address >= 0 && address < RegisterCount ? m_regs.at(address) : 0;
}

void SimMemory::setReg(int address, quint16 value)
{
    // Writing the value a register already holds neither stores nor marks it, so an unchanged
    // write never shows up in takeDirty.
    if (address < 0 || address >= RegisterCount || m_regs.at(address) == value)
        return;
    m_regs[address] = value;
    // The dirty range is one span, so writes to registers 5 and 9 report [5, 10), including the
    // untouched 6 to 8.
    if (m_dirtyFirst < 0) {
        m_dirtyFirst = address;
        m_dirtyEnd = address + 1;
    } else {
        m_dirtyFirst = qMin(m_dirtyFirst, address);
        m_dirtyEnd = qMax(m_dirtyEnd, address + 1);
    }
}

quint8 SimMemory::byte(int n) const
{
    if (n < 0)
        return 0;
    const quint16 value = reg(m_offset + n / 2);
    // Example: n = 3 reads the high byte of register offset + 1.
    return quint8(n % 2 ? value >> 8 : value & 0xFF);
}

void SimMemory::setByte(int n, quint8 value)
{
    if (n < 0)
        return;
    const int address = m_offset + n / 2;
    // The current register is read first so the neighbouring byte survives the write.
    const quint16 old = reg(address);
    setReg(address, n % 2 ? quint16((old & 0x00FF) | (value << 8)) : quint16((old & 0xFF00) | value));
}

quint16 SimMemory::word(int n) const
{
    return quint16(byte(n) | (byte(n + 1) << 8));
}

void SimMemory::setWord(int n, quint16 value)
{
    setByte(n, quint8(value & 0xFF));
    setByte(n + 1, quint8(value >> 8));
}

quint32 SimMemory::dword(int n) const
{
    return quint32(word(n)) | (quint32(word(n + 2)) << 16);
}

void SimMemory::setDword(int n, quint32 value)
{
    setWord(n, quint16(value & 0xFFFF));
    setWord(n + 2, quint16(value >> 16));
}

QByteArray SimMemory::bytes(int n, int count) const
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out.append(char(byte(n + i)));
    return out;
}

void SimMemory::setBytes(int n, const QByteArray &data)
{
    for (int i = 0; i < data.size(); ++i)
        setByte(n + i, quint8(data.at(i)));
}

bool SimMemory::takeDirty(int *first, int *end)
{
    if (m_dirtyFirst < 0)
        return false;
    *first = m_dirtyFirst;
    *end = m_dirtyEnd;
    m_dirtyFirst = m_dirtyEnd = -1;
    return true;
}

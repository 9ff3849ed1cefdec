#pragma once

// The simulated controller's register memory: 65536 16-bit registers with byte access in the
// panel's image order (register offset + k = image bytes 2k low, 2k+1 high). Remembers which
// registers changed so the server tables can be brought up to date. Single-threaded.

#include <QByteArray>
#include <QVector>

class SimMemory
{
public:
    static constexpr int RegisterCount = 65536;

    explicit SimMemory(int offset = 0);

    int offset() const { return m_offset; }

    quint16 reg(int address) const;
    void setReg(int address, quint16 value);

    // Image byte n counted from register offset; out-of-range positions read 0 and ignore writes.
    quint8 byte(int n) const;
    void setByte(int n, quint8 value);
    quint16 word(int n) const;
    void setWord(int n, quint16 value);
    quint32 dword(int n) const;
    void setDword(int n, quint32 value);
    QByteArray bytes(int n, int count) const;
    void setBytes(int n, const QByteArray &data);

    // Registers changed by setReg/setByte... since the last call, as [first, end) or an empty range.
    bool takeDirty(int *first, int *end);

private:
    QVector<quint16> m_regs;
    int m_offset = 0;
    int m_dirtyFirst = -1;
    int m_dirtyEnd = -1;
};

#pragma once

// Base of every control record bound to controller memory: where its value lives (byte address,
// width, how many bytes to fetch) and the bytes last received. Plain data, GUI thread.
// applyData() turns the stored bytes into the record's live value; each class decodes its own.

#include "basecontrolv1.h"
#include "controladdressing.h"

#include <QByteArray>

class DynamicControlV1 : public BaseControlV1
{
public:
    // The largest block the controller link reads in one exchange (bytes). A record never asks
    // for more: data lengths from files are clamped to it.
    static constexpr int MaxDataLength = 248;

    DynamicControlV1();
    DynamicControlV1(const QString &name, const QString &textB, double posX, double posY);
    DynamicControlV1(const DynamicControlV1 &other) = default;
    ~DynamicControlV1() override;

    DynamicControlV1 *clone() const override;
    virtual int byteAddress() const;
    virtual void setByteAddress(int address);
    int controlType() const override;

    int typeD() const { return m_typeD; }
    void setTypeD(int type) { m_typeD = type; }
    int dataLength() const { return m_dataLength; }
    // Ignored for n <= 0; clamped to MaxDataLength.
    void setDataLength(int n);
    int readLength() const { return m_readLength; }
    int dataOffset() const { return m_dataOffset; }
    QByteArray data() const { return m_data; }
    void setData(const QByteArray &bytes) { m_data = bytes; }
    bool dataValid() const { return m_dataValid; }
    void setDataValid(bool valid) { m_dataValid = valid; }

    // Decodes data into the live value. Does nothing and returns false unless data holds at
    // least readLength bytes (and whatever the type needs); returns true when applied.
    virtual bool applyData();

    // The value bytes: data from dataOffset on, at most dataLength of them.
    QByteArray valueBytes() const;
    // The value read as typeD says: unsigned byte (0), 16-bit (1) or 32-bit (2), little-endian.
    // False when the bytes are too few for that width.
    bool readByTypeD(quint32 *value) const;

    // The start registers of the project this record belongs to. Numbered records (lamps, heating
    // channels, lamp-bound palettes) derive their address again when these change.
    const ControlAddressing &addressing() const { return m_addressing; }
    void setAddressing(const ControlAddressing &addressing);

protected:
    // Whether data holds the readLength bytes every decoding needs.
    bool hasFullData() const { return m_readLength > 0 && m_data.size() >= m_readLength; }
    virtual void addressingChanged() {}

private:
    void updateReadLength();

    int m_byteAddress = 0;
    int m_typeD = 0;
    int m_dataLength = 1;
    int m_readLength = 2;
    int m_dataOffset = 0;
    QByteArray m_data;
    bool m_dataValid = false;
    ControlAddressing m_addressing;
};

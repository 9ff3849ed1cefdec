#pragma once

// A colour palette: an RGB value of its own in controller memory, or the colour bytes of a lamp record.
// Plain data owned by its page, GUI thread; see ControlTypes for the type number.

#include "dynamiccontrolv1.h"

#include <QColor>
#include <QString>

class PaletteControlV1 : public DynamicControlV1
{
public:
    PaletteControlV1();
    PaletteControlV1(const QString &name, const QString &textB, double posX, double posY);
    PaletteControlV1(const PaletteControlV1 &other) = default;
    ~PaletteControlV1() override;

    PaletteControlV1 *clone() const override;
    int controlType() const override;

    int width() const { return m_width; }
    void setWidth(int value) { m_width = extent(value); }
    int height() const { return m_height; }
    void setHeight(int value) { m_height = extent(value); }
    int brightnessWidth() const { return m_brightnessWidth; }
    void setBrightnessWidth(int value) { m_brightnessWidth = extent(value); }
    // 0: own address; from 1: bound to that lamp.
    int lmpNumber() const { return m_lmpNumber; }
    // The byte address given in the file.
    int ownAddress() const { return m_ownAddress; }
    // Run-time, invalid until decoded.
    QColor color() const { return m_color; }
    void setColor(const QColor &value) { m_color = value; }

    // Also remembers the address as the palette's own address.
    void setByteAddress(int address) override;
    // n < 1: own 4-byte record at ownAddress; n >= 1: the 32 bytes of lamp n (as LightControlV1).
    void setLmpNumber(int n);
    // Reads data from its first byte, ignoring dataOffset: own record RGB(data[0..2]);
    // lamp record bits 4..7 of data[0], data[8], data[16], times 25.
    bool applyData() override;

protected:
    void addressingChanged() override;

private:
    int m_width = 50;
    int m_height = 40;
    int m_brightnessWidth = 30;
    int m_lmpNumber = 0;
    int m_ownAddress = 0;
    QColor m_color;
};

#pragma once

// A heating channel: measured temperature and the raw record bytes of one circuit.
// Plain data owned by its page, GUI thread; see ControlTypes for the type number.

#include "dynamiccontrolv1.h"

#include <QString>

class HeatControlV1 : public DynamicControlV1
{
public:
    HeatControlV1();
    HeatControlV1(const QString &name, const QString &textB, double posX, double posY);
    HeatControlV1(const HeatControlV1 &other) = default;
    ~HeatControlV1() override;

    HeatControlV1 *clone() const override;
    int controlType() const override;

    // Heating channel, from 1.
    int swcNumber() const { return m_swcNumber; }
    int fontSize() const { return m_fontSize; }
    void setFontSize(int value) { m_fontSize = extent(value); }
    int width() const { return m_width; }
    void setWidth(int value) { m_width = extent(value); }
    int height() const { return m_height; }
    void setHeight(int value) { m_height = extent(value); }
    // Run-time.
    int rawByte1() const { return m_rawByte1; }
    void setRawByte1(int value) { m_rawByte1 = value; }
    // Run-time.
    int rawByte3() const { return m_rawByte3; }
    void setRawByte3(int value) { m_rawByte3 = value; }
    // Run-time, degrees Celsius.
    double temperature() const { return m_temperature; }
    void setTemperature(double value) { m_temperature = value; }
    bool showRound() const { return m_showRound; }
    void setShowRound(bool value) { m_showRound = value; }
    QString fontColor() const { return m_fontColor; }
    void setFontColor(const QString &value) { m_fontColor = value; }
    QString titleColor() const { return m_titleColor; }
    void setTitleColor(const QString &value) { m_titleColor = value; }
    QString image() const { return m_image; }
    void setImage(const QString &value) { m_image = value; }
    QString imageMinus() const { return m_imageMinus; }
    void setImageMinus(const QString &value) { m_imageMinus = value; }
    QString imagePlus() const { return m_imagePlus; }
    void setImagePlus(const QString &value) { m_imagePlus = value; }

    // Also binds the record to the channel's registers: heatstart + 2 (n - 1) (ControlAddressing).
    void setSwcNumber(int n);
    // temperature = v[0] x 0.2, rawByte1 = v[1], rawByte3 = v[3].
    bool applyData() override;

protected:
    void addressingChanged() override;

private:
    int m_swcNumber = 1;
    int m_fontSize = 12;
    int m_width = 180;
    int m_height = 100;
    int m_rawByte1 = 0;
    int m_rawByte3 = 0;
    double m_temperature = 0.0;
    bool m_showRound = true;
    QString m_fontColor = QStringLiteral("black");
    QString m_titleColor = QStringLiteral("black");
    QString m_image;
    QString m_imageMinus;
    QString m_imagePlus;
};

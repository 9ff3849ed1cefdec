#pragma once

// A button that writes a fixed value to controller memory and shows whether the value is there.
// Plain data owned by its page, GUI thread; see ControlTypes for the type number.

#include "dynamiccontrolv1.h"

#include <QString>

class ResbtControlV1 : public DynamicControlV1
{
public:
    ResbtControlV1();
    ResbtControlV1(const QString &name, const QString &textB, double posX, double posY);
    ResbtControlV1(const ResbtControlV1 &other) = default;
    ~ResbtControlV1() override;

    ResbtControlV1 *clone() const override;
    int controlType() const override;

    QString imageOn() const { return m_imageOn; }
    void setImageOn(const QString &value) { m_imageOn = value; }
    QString imageOff() const { return m_imageOff; }
    void setImageOff(const QString &value) { m_imageOff = value; }
    int val() const { return m_val; }
    void setVal(int value) { m_val = value; }
    int writeval() const { return m_writeval; }
    void setWriteval(int value) { m_writeval = value; }
    // Run-time.
    int value() const { return m_value; }
    void setValue(int value) { m_value = value; }

    // imageOn while value equals val, else imageOff.
    QString currentImage() const;
    // 65535 for a 16-bit value, else 255.
    int maxValue() const;
    // value = the value bytes read as typeD says.
    bool applyData() override;

private:
    QString m_imageOn = QStringLiteral("img/on.png");
    QString m_imageOff = QStringLiteral("img/off.png");
    int m_val = 0;
    int m_writeval = 0;
    int m_value = 0;
};

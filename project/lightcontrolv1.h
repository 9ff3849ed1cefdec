#pragma once

// A lamp: on/off, dimmer level and the switches, sensor and scene linked to it in its controller record.
// Plain data owned by its page, GUI thread; see ControlTypes for the type number.

#include "dynamiccontrolv1.h"

#include <QString>

class LightControlV1 : public DynamicControlV1
{
public:
    LightControlV1();
    LightControlV1(const QString &name, const QString &textB, double posX, double posY);
    LightControlV1(const LightControlV1 &other) = default;
    ~LightControlV1() override;

    LightControlV1 *clone() const override;
    int controlType() const override;

    QString imageOn() const { return m_imageOn; }
    void setImageOn(const QString &value) { m_imageOn = value; }
    QString imageOff() const { return m_imageOff; }
    void setImageOff(const QString &value) { m_imageOff = value; }
    QString sliderColor() const { return m_sliderColor; }
    void setSliderColor(const QString &value) { m_sliderColor = value; }
    // Lamp number, from 1.
    int lmpNumber() const { return m_lmpNumber; }
    // Run-time, 0..15.
    int level() const { return m_level; }
    void setLevel(int value) { m_level = value; }
    quint8 linkSwitch1() const { return m_linkSwitch1; }
    void setLinkSwitch1(quint8 value) { m_linkSwitch1 = value; }
    quint8 linkSwitch2() const { return m_linkSwitch2; }
    void setLinkSwitch2(quint8 value) { m_linkSwitch2 = value; }
    quint8 linkSwitch3() const { return m_linkSwitch3; }
    void setLinkSwitch3(quint8 value) { m_linkSwitch3 = value; }
    quint8 linkSensor() const { return m_linkSensor; }
    void setLinkSensor(quint8 value) { m_linkSensor = value; }
    quint8 linkScene() const { return m_linkScene; }
    void setLinkScene(quint8 value) { m_linkScene = value; }
    bool dimmer() const { return m_dimmer; }
    void setDimmer(bool value) { m_dimmer = value; }
    bool isSlider() const { return m_isSlider; }
    void setIsSlider(bool value) { m_isSlider = value; }
    // Run-time, 1 while the lamp is off.
    int offFlag() const { return m_offFlag; }
    void setOffFlag(int value) { m_offFlag = value; }

    // Also binds the record to the lamp's registers: lightstart + 4 (n - 1) (ControlAddressing).
    void setLmpNumber(int n);
    // imageOff while offFlag is set, else imageOn.
    QString currentImage() const;
    // Decodes the lamp's own fields; the linked sensor and scene switch are updated by the page.
    bool applyData() override;
    // From the last full record: the state of the linked sensor (1 when bit 1 of v[0] is clear,
    // else 0) and the scene value v[7]; -1 without a full record.
    int linkedSensorState() const;
    int linkedSceneValue() const;

protected:
    void addressingChanged() override;

private:
    QString m_imageOn = QStringLiteral("img/lighton.png");
    QString m_imageOff = QStringLiteral("img/lightoff.png");
    QString m_sliderColor = QStringLiteral("blue");
    int m_lmpNumber = 1;
    int m_level = 0;
    quint8 m_linkSwitch1 = 0;
    quint8 m_linkSwitch2 = 0;
    quint8 m_linkSwitch3 = 0;
    quint8 m_linkSensor = 0;
    quint8 m_linkScene = 0;
    bool m_dimmer = false;
    bool m_isSlider = false;
    int m_offFlag = 1;
};

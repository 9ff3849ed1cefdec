#pragma once

// A wall switch shown on a page; its state comes from the lamps that name it (applyBlocks of the page).
// Plain data owned by its page, GUI thread; see ControlTypes for the type number.

#include "basecontrolv1.h"

#include <QString>

class SwitchControlV1 : public BaseControlV1
{
public:
    SwitchControlV1();
    SwitchControlV1(const QString &name, const QString &textB, double posX, double posY);
    SwitchControlV1(const SwitchControlV1 &other) = default;
    ~SwitchControlV1() override;

    SwitchControlV1 *clone() const override;
    int controlType() const override;

    QString imageOn() const { return m_imageOn; }
    void setImageOn(const QString &value) { m_imageOn = value; }
    QString imageScene() const { return m_imageScene; }
    void setImageScene(const QString &value) { m_imageScene = value; }
    int swcNumber() const { return m_swcNumber; }
    void setSwcNumber(int value) { m_swcNumber = value; }
    // Set when a lamp naming this switch as its scene switch is decoded.
    int linkValue() const { return m_linkValue; }
    void setLinkValue(int value) { m_linkValue = value; }
    // 1: a lamp runs this switch's scene.
    int state() const { return m_state; }
    void setState(int value) { m_state = value; }

    // imageScene while a scene of this switch runs, else imageOn.
    QString currentImage() const;

private:
    QString m_imageOn = QStringLiteral("img/switch.png");
    QString m_imageScene = QStringLiteral("img/switchscn.png");
    int m_swcNumber = 1;
    int m_linkValue = 0;
    int m_state = 0;
};

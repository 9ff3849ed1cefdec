#pragma once

// A motion sensor shown on a page; its state comes from the lamps linked to it (applyBlocks of the page).
// Plain data owned by its page, GUI thread; see ControlTypes for the type number.

#include "basecontrolv1.h"

#include <QString>

class SensorControlV1 : public BaseControlV1
{
public:
    SensorControlV1();
    SensorControlV1(const QString &name, const QString &textB, double posX, double posY);
    SensorControlV1(const SensorControlV1 &other) = default;
    ~SensorControlV1() override;

    SensorControlV1 *clone() const override;
    int controlType() const override;

    QString imageOn() const { return m_imageOn; }
    void setImageOn(const QString &value) { m_imageOn = value; }
    QString imageOff() const { return m_imageOff; }
    void setImageOff(const QString &value) { m_imageOff = value; }
    QString imageDis() const { return m_imageDis; }
    void setImageDis(const QString &value) { m_imageDis = value; }
    int snrNumber() const { return m_snrNumber; }
    void setSnrNumber(int value) { m_snrNumber = value; }
    // 0 on, 1 off, anything else not linked.
    int state() const { return m_state; }
    void setState(int value) { m_state = value; }

    // 0 imageOn, 1 imageOff, anything else imageDis.
    QString currentImage() const;

private:
    QString m_imageOn = QStringLiteral("img/piron.png");
    QString m_imageOff = QStringLiteral("img/piroff.png");
    QString m_imageDis = QStringLiteral("img/pirdis.png");
    int m_snrNumber = 1;
    int m_state = 2;
};

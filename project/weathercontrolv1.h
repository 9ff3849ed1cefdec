#pragma once

// A weather tile; the city name is kept in textB.
// Plain data owned by its page, GUI thread; see ControlTypes for the type number.

#include "basecontrolv1.h"

#include <QString>

class WeatherControlV1 : public BaseControlV1
{
public:
    WeatherControlV1();
    WeatherControlV1(const QString &name, const QString &textB, double posX, double posY);
    WeatherControlV1(const WeatherControlV1 &other) = default;
    ~WeatherControlV1() override;

    WeatherControlV1 *clone() const override;
    int controlType() const override;

    QString cityId() const { return m_cityId; }
    void setCityId(const QString &value) { m_cityId = value; }
    bool showRound() const { return m_showRound; }
    void setShowRound(bool value) { m_showRound = value; }
    QString fontColor() const { return m_fontColor; }
    void setFontColor(const QString &value) { m_fontColor = value; }

private:
    QString m_cityId;
    bool m_showRound = true;
    QString m_fontColor;
};

/*
 * Declares VSliderControlV1, a DynamicControlV1 whose run-time value is fed from controller bytes
 * through applyData, next to its design-time bounds, step, size and two images. The defaulted copy
 * constructor backs clone(), so the current value is copied along with the settings. Width and
 * height pass through the inherited extent(), while the other setters store what they are given.
 */
#pragma once

// A vertical slider over a numeric value of controller memory.
// Plain data owned by its page, GUI thread; see ControlTypes for the type number.

#include "dynamiccontrolv1.h"

#include <QString>

class VSliderControlV1 : public DynamicControlV1
{
public:
    VSliderControlV1();
    VSliderControlV1(const QString &name, const QString &textB, double posX, double posY);
    // clone() builds its copy through this, which also carries over the four-byte data length set
    // by the constructors.
    VSliderControlV1(const VSliderControlV1 &other) = default;
    ~VSliderControlV1() override;

    VSliderControlV1 *clone() const override;
    int controlType() const override;

    int maximum() const { return m_maximum; }
    void setMaximum(int value) { m_maximum = value; }
    int minimum() const { return m_minimum; }
    void setMinimum(int value) { m_minimum = value; }
    int maxval() const { return m_maxval; }
    void setMaxval(int value) { m_maxval = value; }
    int width() const { return m_width; }
    // Only width and height are passed through extent(); minimum, maximum, maxval and step are
    // stored as given, with no ordering between them enforced here.
    void setWidth(int value) { m_width = extent(value); }
    int height() const { return m_height; }
    void setHeight(int value) { m_height = extent(value); }
    double step() const { return m_step; }
    void setStep(double value) { m_step = value; }
    // Run-time.
    double value() const { return m_value; }
    // Written by applyData from controller data, and also settable directly.
    void setValue(double value) { m_value = value; }
    QString sliderImage() const { return m_sliderImage; }
    void setSliderImage(const QString &value) { m_sliderImage = value; }
    QString backgroundImage() const { return m_backgroundImage; }
    void setBackgroundImage(const QString &value) { m_backgroundImage = value; }

    // value = the value bytes read as typeD says.
    bool applyData() override;

private:
    int m_maximum = 255;
    int m_minimum = 0;
    int m_maxval = 255;
    int m_width = 180;
    int m_height = 80;
    double m_step = 1.0;
    // Stays 0 until applyData succeeds for the first time.
    double m_value = 0.0;
    QString m_sliderImage = QStringLiteral("img/vslider.png");
    QString m_backgroundImage = QStringLiteral("img/vsliderbg.png");
};

/*
 * Declares the record for one numeric control. It holds layout and styling fields (size, font
 * size, colours and three images), range and display settings that start at the defaults below,
 * and a run-time value that applyData fills. The copy constructor is defaulted, so a copy carries
 * every field.
 */
#pragma once

// A numeric value of controller memory (byte, word or double word) with a scale.
// Plain data owned by its page, GUI thread; see ControlTypes for the type number.

#include "dynamiccontrolv1.h"

#include <QString>

class ByteControlV1 : public DynamicControlV1
{
public:
    ByteControlV1();
    ByteControlV1(const QString &name, const QString &textB, double posX, double posY);
    ByteControlV1(const ByteControlV1 &other) = default;
    ~ByteControlV1() override;

    ByteControlV1 *clone() const override;
    int controlType() const override;

    int maximum() const { return m_maximum; }
    void setMaximum(int value) { m_maximum = value; }
    int minimum() const { return m_minimum; }
    void setMinimum(int value) { m_minimum = value; }
    int precisionView() const { return m_precisionView; }
    void setPrecisionView(int value) { m_precisionView = value; }
    int maxval() const { return m_maxval; }
    void setMaxval(int value) { m_maxval = value; }
    int width() const { return m_width; }
    // Width, height and font size pass through extent() before they are stored. Every other setter
    // here stores its argument unchanged.
    void setWidth(int value) { m_width = extent(value); }
    int height() const { return m_height; }
    void setHeight(int value) { m_height = extent(value); }
    int fontSize() const { return m_fontSize; }
    void setFontSize(int value) { m_fontSize = extent(value); }
    double step() const { return m_step; }
    void setStep(double value) { m_step = value; }
    // Run-time.
    double value() const { return m_value; }
    // Nothing here clamps the value to minimum, maximum or maxval; it is stored as given.
    void setValue(double value) { m_value = value; }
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

    // value = the value bytes read as typeD says.
    bool applyData() override;

private:
    // A minimum of 0 and a maximum of 255 span the values of one unsigned byte.
    int m_maximum = 255;
    int m_minimum = 0;
    int m_precisionView = 2;
    int m_maxval = 255;
    int m_width = 180;
    int m_height = 80;
    int m_fontSize = 12;
    double m_step = 1.0;
    // The value stays 0.0 until applyData or setValue changes it.
    double m_value = 0.0;
    bool m_showRound = true;
    // Both colours start as the name "black". The three image paths start empty.
    QString m_fontColor = QStringLiteral("black");
    QString m_titleColor = QStringLiteral("black");
    QString m_image;
    QString m_imageMinus;
    QString m_imagePlus;
};

/*
 * Declares the PIN pad's appearance: a font, an area and one image path per key (ten digits plus
 * ce, enter and back), stored beside the address data inherited from DynamicControlV1. Font size,
 * width and height pass through the base's extent() when set; every other setter stores its value
 * unchanged. clone() relies on the defaulted copy constructor, so any field added here is copied
 * with no further work.
 */
#pragma once

// A PIN pad whose 32-bit code lives in controller memory.
// Plain data owned by its page, GUI thread; see ControlTypes for the type number.

#include "dynamiccontrolv1.h"

#include <QString>

class PincodeControlV1 : public DynamicControlV1
{
public:
    PincodeControlV1();
    PincodeControlV1(const QString &name, const QString &textB, double posX, double posY);
    PincodeControlV1(const PincodeControlV1 &other) = default;
    ~PincodeControlV1() override;

    PincodeControlV1 *clone() const override;
    int controlType() const override;

    int fontSize() const { return m_fontSize; }
    void setFontSize(int value) { m_fontSize = extent(value); }
    int reserved() const { return m_reserved; }
    // Stored and returned as given; nothing in this class reads it.
    void setReserved(int value) { m_reserved = value; }
    int width() const { return m_width; }
    void setWidth(int value) { m_width = extent(value); }
    int height() const { return m_height; }
    void setHeight(int value) { m_height = extent(value); }
    int fontType() const { return m_fontType; }
    // Kept as a plain number with no range check, unlike the sizes.
    void setFontType(int value) { m_fontType = value; }
    QString fontFamily() const { return m_fontFamily; }
    void setFontFamily(const QString &value) { m_fontFamily = value; }
    QString fontColor() const { return m_fontColor; }
    void setFontColor(const QString &value) { m_fontColor = value; }
    QString oneImage() const { return m_oneImage; }
    void setOneImage(const QString &value) { m_oneImage = value; }
    QString twoImage() const { return m_twoImage; }
    void setTwoImage(const QString &value) { m_twoImage = value; }
    QString threeImage() const { return m_threeImage; }
    void setThreeImage(const QString &value) { m_threeImage = value; }
    QString fourImage() const { return m_fourImage; }
    void setFourImage(const QString &value) { m_fourImage = value; }
    QString fiveImage() const { return m_fiveImage; }
    void setFiveImage(const QString &value) { m_fiveImage = value; }
    QString sixImage() const { return m_sixImage; }
    void setSixImage(const QString &value) { m_sixImage = value; }
    QString sevenImage() const { return m_sevenImage; }
    void setSevenImage(const QString &value) { m_sevenImage = value; }
    QString eightImage() const { return m_eightImage; }
    void setEightImage(const QString &value) { m_eightImage = value; }
    QString nineImage() const { return m_nineImage; }
    void setNineImage(const QString &value) { m_nineImage = value; }
    QString zeroImage() const { return m_zeroImage; }
    void setZeroImage(const QString &value) { m_zeroImage = value; }
    QString ceImage() const { return m_ceImage; }
    void setCeImage(const QString &value) { m_ceImage = value; }
    QString enterImage() const { return m_enterImage; }
    void setEnterImage(const QString &value) { m_enterImage = value; }
    QString backImage() const { return m_backImage; }
    void setBackImage(const QString &value) { m_backImage = value; }

private:
    // Defaults a newly constructed pad keeps until a page file or the editor sets them: a 240 by
    // 280 area, font size 12, Arial in black.
    int m_fontSize = 12;
    int m_reserved = 0;
    int m_width = 240;
    int m_height = 280;
    int m_fontType = 50;
    QString m_fontFamily = QStringLiteral("Arial");
    QString m_fontColor = QStringLiteral("black");
    // Every key image starts empty, and nothing in this class substitutes another path for a key
    // that has none.
    QString m_oneImage;
    QString m_twoImage;
    QString m_threeImage;
    QString m_fourImage;
    QString m_fiveImage;
    QString m_sixImage;
    QString m_sevenImage;
    QString m_eightImage;
    QString m_nineImage;
    QString m_zeroImage;
    QString m_ceImage;
    QString m_enterImage;
    QString m_backImage;
};

/*
 * Declares TextControlV1, a BaseControlV1 that carries font colour, family, size, weight and
 * alignment, a box width and height, and a showRound flag for a static text field. Width, height
 * and font size pass through the inherited extent() in their setters, while the other setters
 * store what they are given. clone() relies on the defaulted copy constructor, so every field is
 * duplicated.
 */
#pragma once

// A static text field on a page.
// Plain data owned by its page, GUI thread; see ControlTypes for the type number.

#include "basecontrolv1.h"

#include <QString>

class TextControlV1 : public BaseControlV1
{
public:
    TextControlV1();
    TextControlV1(const QString &name, const QString &textB, double posX, double posY);
    // clone() uses this defaulted copy, so a field added later is copied with no extra code.
    TextControlV1(const TextControlV1 &other) = default;
    ~TextControlV1() override;

    TextControlV1 *clone() const override;
    int controlType() const override;

    QString fontColor() const { return m_fontColor; }
    void setFontColor(const QString &value) { m_fontColor = value; }
    QString fontFamily() const { return m_fontFamily; }
    void setFontFamily(const QString &value) { m_fontFamily = value; }
    int width() const { return m_width; }
    // Unlike the string and flag setters, width, height and fontSize go through the inherited
    // extent() rather than being stored directly.
    void setWidth(int value) { m_width = extent(value); }
    int height() const { return m_height; }
    void setHeight(int value) { m_height = extent(value); }
    int fontSize() const { return m_fontSize; }
    void setFontSize(int value) { m_fontSize = extent(value); }
    bool showRound() const { return m_showRound; }
    void setShowRound(bool value) { m_showRound = value; }
    // Font weight, 50 normal.
    int fontType() const { return m_fontType; }
    void setFontType(int value) { m_fontType = value; }
    // 1 left, 2 right, 132 centred.
    int textAlign() const { return m_textAlign; }
    void setTextAlign(int value) { m_textAlign = value; }

private:
    // The defaults give a 120 by 50 box with size-12 white Arial, weight 50, centred, and no
    // showRound.
    QString m_fontColor = QStringLiteral("#FFFFFF");
    QString m_fontFamily = QStringLiteral("Arial");
    int m_width = 120;
    int m_height = 50;
    int m_fontSize = 12;
    bool m_showRound = false;
    int m_fontType = 50;
    int m_textAlign = 132;
};

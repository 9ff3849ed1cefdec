#pragma once

// A push button that writes one bit of controller memory.
// Plain data owned by its page, GUI thread; see ControlTypes for the type number.

#include "dynamiccontrolv1.h"

#include <QString>

class BtnControlV1 : public DynamicControlV1
{
public:
    BtnControlV1();
    BtnControlV1(const QString &name, const QString &textB, double posX, double posY);
    BtnControlV1(const BtnControlV1 &other) = default;
    ~BtnControlV1() override;

    BtnControlV1 *clone() const override;
    int controlType() const override;

    QString image() const { return m_image; }
    void setImage(const QString &value) { m_image = value; }
    int width() const { return m_width; }
    void setWidth(int value) { m_width = extent(value); }
    int height() const { return m_height; }
    void setHeight(int value) { m_height = extent(value); }
    int bitNumber() const { return m_bitNumber; }
    void setBitNumber(int value) { m_bitNumber = value; }

private:
    QString m_image = QStringLiteral(":/resources/graphics.png");
    int m_width = 120;
    int m_height = 30;
    int m_bitNumber = 0;
};

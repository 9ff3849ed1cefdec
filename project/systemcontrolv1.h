#pragma once

// A button that opens a system page (RoomConstantsV1::FormNumbers) or a page file.
// Plain data owned by its page, GUI thread; see ControlTypes for the type number.

#include "basecontrolv1.h"

#include <QString>

class SystemControlV1 : public BaseControlV1
{
public:
    SystemControlV1();
    SystemControlV1(const QString &name, const QString &textB, double posX, double posY);
    SystemControlV1(const SystemControlV1 &other) = default;
    ~SystemControlV1() override;

    SystemControlV1 *clone() const override;
    int controlType() const override;

    QString fileName() const { return m_fileName; }
    void setFileName(const QString &value) { m_fileName = value; }
    QString image() const { return m_image; }
    void setImage(const QString &value) { m_image = value; }
    // A RoomConstantsV1::FormNumbers value.
    int systType() const { return m_systType; }
    void setSystType(int value) { m_systType = value; }

private:
    QString m_fileName;
    QString m_image = QStringLiteral(":/resources/graphics.png");
    int m_systType = 111;
};

#pragma once

// Stored description of one control placed on a page: position, captions and the run-time key.
// Plain data owned by its page; used in the GUI thread (copies through clone() elsewhere).
// Accessors are named after the fields, setters "set" + the field name (setIsRemoved, setPosX).

#include "cloneable.h"
#include "icontrol.h"

#include <QString>

class BaseControlV1 : public Cloneable, public IControl
{
public:
    // Sizes and font sizes from files are clamped to this: no screen comes near it, and a
    // hostile value must not make a widget allocate a gigantic pixmap.
    static constexpr int MaxExtent = 32767;

    BaseControlV1();
    BaseControlV1(const QString &name, const QString &textB, double posX, double posY);
    BaseControlV1(const BaseControlV1 &other) = default;
    BaseControlV1 &operator=(const BaseControlV1 &other) = delete;
    ~BaseControlV1() override;

    BaseControlV1 *clone() const override;
    int controlType() const override;

    // Types 100 to 113: the value comes from the controller.
    bool isLive() const { return isLiveType(controlType()); }
    static bool isLiveType(int type) { return type >= 100 && type <= 113; }

    bool isReadOnly() const { return m_isReadOnly; }
    void setIsReadOnly(bool value) { m_isReadOnly = value; }
    bool isEditable() const { return m_isEditable; }
    void setIsEditable(bool value) { m_isEditable = value; }
    bool isRemoved() const { return m_isRemoved; }
    void setIsRemoved(bool value) { m_isRemoved = value; }
    double posX() const { return m_posX; }
    // Negative (and non-finite) positions are stored as 0.
    void setPosX(double value);
    double posY() const { return m_posY; }
    // Non-finite positions are stored as 0.
    void setPosY(double value);
    double zIndex() const { return m_zIndex; }
    // A value outside 0..1 is ignored.
    void setZIndex(double value);
    QString uid() const { return m_uid; }
    void setUid(const QString &uid) { m_uid = uid; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString textB() const { return m_textB; }
    void setTextB(const QString &text) { m_textB = text; }

    // Clamps a width, height or font size from a file into 0..MaxExtent.
    static int extent(int value);

private:
    bool m_isReadOnly = false;
    bool m_isEditable = false;
    bool m_isRemoved = false;
    double m_posX = 0.0;
    double m_posY = 0.0;
    double m_zIndex = 0.0;
    QString m_uid;
    QString m_name;
    QString m_textB;
};

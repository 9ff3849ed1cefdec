#pragma once

// A status icon (created only by the page-file reader).
// Plain data owned by its page, GUI thread; see ControlTypes for the type number.

#include "basecontrolv1.h"

#include <QString>

class StatusControlV1 : public BaseControlV1
{
public:
    StatusControlV1();
    StatusControlV1(const StatusControlV1 &other) = default;
    ~StatusControlV1() override;

    StatusControlV1 *clone() const override;
    int controlType() const override;

    QString imageOn() const { return m_imageOn; }
    void setImageOn(const QString &value) { m_imageOn = value; }
    QString imageOff() const { return m_imageOff; }
    void setImageOff(const QString &value) { m_imageOff = value; }

private:
    QString m_imageOn;
    QString m_imageOff;
};

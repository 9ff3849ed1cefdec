#pragma once

// Value button: an icon with a caption that writes one configured value to the controller on every click; its
// picture shows whether the controller holds that value. GUI thread only.

#include "ibytecontrol.h"
#include "niconwidget.h"

class ResbtControlV1;

class ExtByteButton : public NIconWidget, public IByteControl
{
    Q_OBJECT

public:
    explicit ExtByteButton(QGraphicsItem *parent = nullptr);
    ~ExtByteButton() override;

    void setControl(const ResbtControlV1 *record);
    // The picture of the record's state (on while the controller holds the configured value).
    void updateControl(const ResbtControlV1 *record);

    // The value written on a click and the range it is mapped from onto 0..scale.
    void setWriteValue(double value, double max, double min, double scale);
    int rawWriteValue() const;

signals:
    void ValueChange(int value);

private:
    void onClicked();

    double m_value = 0;
    double m_max = 255;
    double m_min = 0;
    double m_scale = 255;
};

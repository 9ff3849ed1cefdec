#pragma once

// Motion sensor tile: the sensor picture of its state (on, off, disabled) over its caption; a click goes to the room
// page. GUI thread only.

#include "niconwidget.h"

class SensorControlV1;

class ExtSensorWidget : public NIconWidget
{
    Q_OBJECT

public:
    explicit ExtSensorWidget(QGraphicsItem *parent = nullptr);
    ~ExtSensorWidget() override;

    void setControl(const SensorControlV1 *record);
    // Shows the picture of the record's current state.
    void updateControl(const SensorControlV1 *record);
};

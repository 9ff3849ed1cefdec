#pragma once

// Light switch tile: the switch picture (plain or scene switch) over its caption; a click goes to the room page. GUI
// thread only.

#include "niconwidget.h"

class SwitchControlV1;

class ExtSwitchWidget : public NIconWidget
{
    Q_OBJECT

public:
    explicit ExtSwitchWidget(QGraphicsItem *parent = nullptr);
    ~ExtSwitchWidget() override;

    void setControl(const SwitchControlV1 *record);
    // Shows the picture of the record's current state.
    void updateControl(const SwitchControlV1 *record);
};

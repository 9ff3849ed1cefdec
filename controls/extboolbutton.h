#pragma once

// Push-bit control: a framed tool button bound to one bit of controller memory; it shows the bit as its checked
// state and reports clicks to the room page. GUI thread only.

#include "exttoolwidget.h"

class BtnControlV1;

class ExtBoolButton : public ExtToolWidget
{
    Q_OBJECT

public:
    explicit ExtBoolButton(QGraphicsItem *parent = nullptr);
    ~ExtBoolButton() override;

    void setControl(const BtnControlV1 *record);
    // Checked while the record's bit is set in the bytes last received; nothing without bytes.
    void updateControl(const BtnControlV1 *record);
    // The bit as the record's bytes hold it: 1 or 0, or -1 without a usable value.
    static int bitOf(const BtnControlV1 *record);
};

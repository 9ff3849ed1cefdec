#pragma once

// System-page button: an icon with a caption that opens one of the panel's system pages (the room page handles
// the click). GUI thread only.

#include "niconwidget.h"

class SystemControlV1;

class ExtSystemWidget : public NIconWidget
{
    Q_OBJECT

public:
    explicit ExtSystemWidget(QGraphicsItem *parent = nullptr);
    ~ExtSystemWidget() override;

    void setControl(const SystemControlV1 *record);
    // The system page this button opens (RoomConstantsV1::FormNumbers).
    int systemType() const;

private:
    int m_systemType = 111;
};

#pragma once

// Link tile of a child page (a room of a floor, a floor of a house): its picture and name, placed from the
// child page's own record; the page handles the click. GUI thread only.

#include "niconwidget.h"

class BaseRoomV1;

class ExtRoomWidget : public NIconWidget
{
    Q_OBJECT

public:
    explicit ExtRoomWidget(QGraphicsItem *parent = nullptr);
    ~ExtRoomWidget() override;

    // Object name = the page's uid; name() = the page's name, which the click navigates to.
    void setRoom(const BaseRoomV1 *room);
};

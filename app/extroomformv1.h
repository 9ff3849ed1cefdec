#pragma once

// The room page as the content stack holds it: the page of RoomFormV1 plus the editing side, which tells the
// page worker when pages were added or a page's settings changed, and shows the edit toolbox in administration
// mode. GUI thread only.

#include "roomformv1.h"

class ExtToolboxWidget;

class ExtRoomFormV1 : public RoomFormV1
{
    Q_OBJECT

public:
    explicit ExtRoomFormV1(BaseRoomV1 *room, QGraphicsItem *parent = nullptr);
    ~ExtRoomFormV1() override;

    ExtToolboxWidget *toolbox() const { return m_toolbox; }

signals:
    void updateRooms();
    void updateRoomSettings(BaseRoomV1 *cnt);

protected:
    void createBottomBar() override;
    void showRoom() override;
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    ExtToolboxWidget *m_toolbox = nullptr;
};

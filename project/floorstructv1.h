#pragma once

// A floor page: owns its rooms in file order and is owned by its root. GUI thread.

#include "baseroomv1.h"

class RoomStructV1;

class FloorStructV1 : public BaseRoomV1
{
public:
    FloorStructV1();
    FloorStructV1(const QString &name, const QString &textB, double posX, double posY);
    ~FloorStructV1() override;

    int structKind() const override;

    const QList<RoomStructV1 *> &rooms() const { return m_rooms; }
    RoomStructV1 *addRoom(const QString &name, const QString &textB, double posX, double posY);
    // Takes ownership; returns the room's index, or -1 for null.
    int appendRoom(RoomStructV1 *room);
    RoomStructV1 *roomByUid(const QString &uid) const;

private:
    QList<RoomStructV1 *> m_rooms;
};

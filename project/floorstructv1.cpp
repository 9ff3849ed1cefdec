/*
 * A floor that owns the rooms it creates or is given. It passes its own addressing on to each of
 * them, and finds a room by uid.
 */
#include "floorstructv1.h"

#include "roomstructv1.h"

FloorStructV1::FloorStructV1() = default;

FloorStructV1::FloorStructV1(const QString &name, const QString &textB, double posX, double posY)
    : BaseRoomV1(name, textB, posX, posY)
{
}

FloorStructV1::~FloorStructV1()
{
    // The floor deletes its rooms, so a room must not also be deleted elsewhere.
    qDeleteAll(m_rooms);
}

int FloorStructV1::structKind() const
{
    return 2;
}

RoomStructV1 *FloorStructV1::addRoom(const QString &name, const QString &textB, double posX, double posY)
{
    auto *room = new RoomStructV1(name, textB, posX, posY);
    // The new room gets the floor's addressing as it is at this moment.
    room->setAddressing(addressing());
    m_rooms.append(room);
    return room;
}

int FloorStructV1::appendRoom(RoomStructV1 *room)
{
    if (!room)
        return -1;
    room->setAddressing(addressing());
    m_rooms.append(room);
    // The index is the room's position in rooms(), because rooms are only appended.
    return m_rooms.size() - 1;
}

RoomStructV1 *FloorStructV1::roomByUid(const QString &uid) const
{
    for (RoomStructV1 *room : m_rooms) {
        // This is a linear search that returns the first room with a matching uid, or null.
        if (room->uid() == uid)
            return room;
    }
    return nullptr;
}

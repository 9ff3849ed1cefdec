/*
 * A room page built entirely by BaseRoomV1; it differs only in reporting structKind 1.
 */
#include "roomstructv1.h"

RoomStructV1::RoomStructV1() = default;

RoomStructV1::RoomStructV1(const QString &name, const QString &textB, double posX, double posY)
    : BaseRoomV1(name, textB, posX, posY)
{
}

RoomStructV1::~RoomStructV1() = default;

int RoomStructV1::structKind() const
{
    return 1;
}

#include "extroomformv1.h"

ExtRoomFormV1::ExtRoomFormV1(BaseRoomV1 *room, QGraphicsItem *parent) : RoomFormV1(room, parent) {}

ExtRoomFormV1::~ExtRoomFormV1() = default;

#pragma once

// A room page: the lowest level of a page tree, owned by its floor. GUI thread.

#include "baseroomv1.h"

class RoomStructV1 : public BaseRoomV1
{
public:
    RoomStructV1();
    RoomStructV1(const QString &name, const QString &textB, double posX, double posY);
    ~RoomStructV1() override;

    int structKind() const override;
};

/*
 * A root page that owns its floors. addFloor() and appendFloor() give each floor the root's
 * addressing and append it, and the destructor deletes them.
 */
#include "mainstructv1.h"

#include "floorstructv1.h"

MainStructV1::MainStructV1() = default;

MainStructV1::MainStructV1(const QString &name, const QString &textB, double posX, double posY)
    : BaseRoomV1(name, textB, posX, posY)
{
}

MainStructV1::~MainStructV1()
{
    // Every floor added through either method is deleted here, including those handed in through
    // appendFloor().
    qDeleteAll(m_floors);
}

int MainStructV1::structKind() const
{
    return 3;
}

FloorStructV1 *MainStructV1::addFloor(const QString &name, const QString &textB, double posX, double posY)
{
    auto *floor = new FloorStructV1(name, textB, posX, posY);
    floor->setAddressing(addressing());
    m_floors.append(floor);
    return floor;
}

int MainStructV1::appendFloor(FloorStructV1 *floor)
{
    if (!floor)
        return -1;
    floor->setAddressing(addressing());
    m_floors.append(floor);
    return m_floors.size() - 1;
}

FloorStructV1 *MainStructV1::floorByUid(const QString &uid) const
{
    for (FloorStructV1 *floor : m_floors) {
        // A linear search where the first match wins; returns null when no floor carries that uid.
        if (floor->uid() == uid)
            return floor;
    }
    return nullptr;
}

int MainStructV1::kindOfFile(const QString &fileName)
{
    // Compares the bare name exactly and case-sensitively, so a name with a folder or in other
    // case gives OTHER.
    if (fileName == QLatin1String("main_config.xml"))
        return MAIN;
    if (fileName == QLatin1String("light_config.xml"))
        return LIGHT;
    if (fileName == QLatin1String("heat_config.xml"))
        return HEAT;
    return OTHER;
}

#pragma once

// The root page of one page tree (one page file): owns its floors in file order and remembers
// the file it was read from. Owned by RoomsV1; GUI thread.

#include "baseroomv1.h"

class FloorStructV1;

class MainStructV1 : public BaseRoomV1
{
public:
    MainStructV1();
    MainStructV1(const QString &name, const QString &textB, double posX, double posY);
    ~MainStructV1() override;

    int structKind() const override;

    // The page file's name, without folder.
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }

    const QList<FloorStructV1 *> &floors() const { return m_floors; }
    FloorStructV1 *addFloor(const QString &name, const QString &textB, double posX, double posY);
    // Takes ownership; returns the floor's index, or -1 for null.
    int appendFloor(FloorStructV1 *floor);
    FloorStructV1 *floorByUid(const QString &uid) const;

    // 4 for "main_config.xml", 1 for "light_config.xml", 2 for "heat_config.xml", else 3.
    static int kindOfFile(const QString &fileName);

private:
    QString m_fileName;
    QList<FloorStructV1 *> m_floors;
};

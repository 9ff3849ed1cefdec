#pragma once

// The page of one project page (root, floor or room): its background, caption and the tiles that lead to its
// system pages and child pages. The live controls of the page are added on top of this. GUI thread only.

#include "baseform.h"
#include "baseroomv1.h"
#include "roomconstantsv1.h"

#include <QList>

class NIconWidget;
class NImageWidget;
class NLabelWidget;

class RoomFormV1 : public BaseForm
{
    Q_OBJECT

public:
    explicit RoomFormV1(BaseRoomV1 *room, QGraphicsItem *parent = nullptr);
    ~RoomFormV1() override;

    BaseRoomV1 *room() const { return m_room; }
    QString caption() const;
    // The tiles that lead elsewhere, in the order the page lists them.
    QList<NIconWidget *> tiles() const { return m_tiles; }

    // Reads caption, background and tiles from the page again (after the page's settings changed).
    virtual void reloadRoom();

signals:
    void gotoSystem(RoomConstantsV1::FormNumbers num, QString name);
    void gotoRoom(BaseRoomV1::TYPESYSTEM num, QString name);
    void ResetTimer();

protected:
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void clearTiles();
    NIconWidget *addTile(const QString &image, const QString &caption, double x, double y);

    BaseRoomV1 *m_room;
    NImageWidget *m_background = nullptr;
    NLabelWidget *m_caption = nullptr;
    QList<NIconWidget *> m_tiles;
};

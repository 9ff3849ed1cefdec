/*
 * Keeps an NFlickable's one content item in place. attach takes the first graphics object offered
 * and watches its size and destruction. applyOffsets clamps the scroll offsets to how far the
 * content overflows the view, or centres content that fits. dragTo shifts the offsets by pointer
 * motion. When the content is destroyed, the offsets reset and the next graphics-object child is
 * adopted.
 */
#include "flickableprivate.h"

#include "nflickable.h"

#include <QGraphicsObject>
#include <algorithm>

FlickablePrivate::FlickablePrivate(NFlickable *flickable) : flickable(flickable) {}

void FlickablePrivate::attach(QGraphicsObject *item)
{
    // A null item, or a second attach while content is held, is ignored; detach must come first.
    if (!item || content)
        return;
    content = item;
    connect(item, &QGraphicsObject::widthChanged, this, &FlickablePrivate::childGeometryChanged);
    connect(item, &QGraphicsObject::heightChanged, this, &FlickablePrivate::childGeometryChanged);
    connect(item, &QObject::destroyed, this, &FlickablePrivate::childRemoveDestroy);
    item->setPos(0, 0);
    applyOffsets();
}

void FlickablePrivate::detach()
{
    if (content)
        disconnect(content.data(), nullptr, this, nullptr);
    content = nullptr;
    pressed = false;
}

void FlickablePrivate::applyOffsets()
{
    if (!content)
        return;
    // Bounds are taken in the flickable's coordinates, so any transform on the content counts
    // toward its size.
    const QRectF bounds = content->mapRectToParent(content->boundingRect());
    const qreal viewW = flickable->width();
    const qreal viewH = flickable->height();
    // The scroll range is the overflow: content 300 wide in a 200-wide view gives maxX 100, so
    // offsetX stays within -100..0.
    const qreal maxX = std::max<qreal>(bounds.width() - viewW, 0);
    const qreal maxY = std::max<qreal>(bounds.height() - viewH, 0);
    // Centring applies only when nothing overflows: a 120-high content in a 200-high view gets
    // offsetY 40.
    if (centerVertically && maxY == 0)
        offsetY = (viewH - bounds.height()) / 2;
    else
        offsetY = std::clamp(offsetY, -maxY, qreal(0));
    if (centerHorizontally && maxX == 0)
        offsetX = (viewW - bounds.width()) / 2;
    else
        offsetX = std::clamp(offsetX, -maxX, qreal(0));
    content->setPos(offsetX, offsetY);
}

void FlickablePrivate::dragTo(const QPointF &scenePos)
{
    // Deltas in the flickable's own coordinates, so the content follows the finger under any view scaling.
    const QPointF delta = flickable->mapFromScene(scenePos) - flickable->mapFromScene(lastScenePos);
    // The last position is stored before applying, so the next move is measured from here, not
    // from the press.
    lastScenePos = scenePos;
    offsetX += delta.x();
    offsetY += delta.y();
    applyOffsets();
}

void FlickablePrivate::childGeometryChanged()
{
    applyOffsets();
}

void FlickablePrivate::childRemoveDestroy()
{
    // State is cleared first so that adoptPendingChild's content check lets it take another child.
    content = nullptr;
    pressed = false;
    offsetX = 0;
    offsetY = 0;
    adoptPendingChild();
}

void FlickablePrivate::adoptPendingChild()
{
    if (content)
        return;
    // The first child that is a graphics object wins; other items are not considered.
    const QList<QGraphicsItem *> children = flickable->childItems();
    for (QGraphicsItem *child : children) {
        if (QGraphicsObject *object = child->toGraphicsObject()) {
            attach(object);
            return;
        }
    }
}

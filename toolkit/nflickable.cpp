/*
 * A scrolling viewport. The first child graphics object becomes the content, and FlickablePrivate
 * applies the stored offsets to it. Presses on the content pass through sceneEventFilter(), and
 * moves there call dragTo(). Once the pointer has travelled past the threshold, the flickable
 * grabs the mouse, so later moves and the release reach its own handlers, which continue the drag
 * and drop the grab. Presses on the bare viewport go straight to those handlers.
 */
#include "nflickable.h"

#include "flickableprivate.h"

#include <QGraphicsSceneMouseEvent>

namespace {
// Pointer travel (in item units) after which a press on the content is a scroll rather than a tap.
constexpr qreal kDragThreshold = 10;
} // namespace

NFlickable::NFlickable(QGraphicsItem *parent) : NGraphicsWidget(parent), d(std::make_unique<FlickablePrivate>(this))
{
    // Clipping cuts off content outside the viewport.
    setClip(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    // Presses on the content are seen here first, so a drag that starts on the content scrolls it.
    setFiltersChildEvents(true);
}

NFlickable::~NFlickable()
{
    // Children die after this destructor; the record must not hear about them any more.
    d->detach();
}

QGraphicsObject *NFlickable::content() const
{
    return d->content;
}

void NFlickable::setCenterHorizontally(bool center)
{
    d->centerHorizontally = center;
    d->applyOffsets();
}

bool NFlickable::centerHorizontally() const
{
    return d->centerHorizontally;
}

void NFlickable::setCenterVertically(bool center)
{
    d->centerVertically = center;
    d->applyOffsets();
}

bool NFlickable::centerVertically() const
{
    return d->centerVertically;
}

QPointF NFlickable::contentOffset() const
{
    return QPointF(d->offsetX, d->offsetY);
}

void NFlickable::setContentOffset(const QPointF &offset)
{
    d->offsetX = offset.x();
    d->offsetY = offset.y();
    d->applyOffsets();
}

bool NFlickable::isPressed() const
{
    return d->pressed;
}

void NFlickable::ensureVisible(const QRectF &rect)
{
    // Example with width 200: a rect at x 150 and 80 wide reaches 230, so offsetX becomes -150; a
    // rect at x 10 and 50 wide gives offset 0.
    d->offsetX = (rect.x() + rect.width() >= width()) ? -rect.x() : 0;
    d->offsetY = (rect.y() + rect.height() >= height()) ? -rect.y() : 0;
    d->applyOffsets();
}

void NFlickable::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    NGraphicsWidget::geometryChanged(newGeometry, oldGeometry);
    // Only size changes reapply the offsets; moving the viewport itself does not.
    if (d && newGeometry.size() != oldGeometry.size())
        d->applyOffsets();
}

QVariant NFlickable::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Only a child added while no content is attached becomes the content.
    if (d && change == ItemChildAddedChange && !d->content) {
        auto *child = value.value<QGraphicsItem *>();
        if (QGraphicsObject *object = child ? child->toGraphicsObject() : nullptr)
            d->attach(object);
        else
            QMetaObject::invokeMethod(d.get(), "adoptPendingChild", Qt::QueuedConnection);
    } else if (d && change == ItemChildRemovedChange) {
        auto *child = value.value<QGraphicsItem *>();
        if (child && d->content && child == static_cast<QGraphicsItem *>(d->content.data())) {
            // Removing the content resets the offsets, so the next content starts at zero.
            d->detach();
            d->offsetX = 0;
            d->offsetY = 0;
        }
    }
    return NGraphicsWidget::itemChange(change, value);
}

bool NFlickable::sceneEventFilter(QGraphicsItem *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::GraphicsSceneMousePress: {
        auto *me = static_cast<QGraphicsSceneMouseEvent *>(event);
        if (me->button() != Qt::LeftButton)
            break;
        d->pressed = true;
        d->lastScenePos = me->scenePos();
        // pressScenePos stays fixed, so the threshold measures total travel from the press.
        d->pressScenePos = me->scenePos();
        if (d->content)
            d->pressPos = d->content->mapFromScene(me->scenePos());
        break;
    }
    case QEvent::GraphicsSceneMouseMove: {
        if (!d->pressed)
            break;
        const QPointF scenePos = static_cast<QGraphicsSceneMouseEvent *>(event)->scenePos();
        d->dragTo(scenePos);
        // Travel is measured in item units; for example, a move of (6,5) has a Manhattan length of
        // 11, which exceeds 10 and grabs the mouse.
        const QPointF moved = mapFromScene(scenePos) - mapFromScene(d->pressScenePos);
        // The grab is taken only once per gesture and only while the item is in a scene.
        if (!d->grabbed && moved.manhattanLength() > kDragThreshold && scene()) {
            d->grabbed = true;
            grabMouse();
        }
        break;
    }
    case QEvent::GraphicsSceneMouseRelease:
        d->pressed = false;
        break;
    default:
        break;
    }
    // The content still gets its own events (cursor placement, clicks).
    return false;
}

void NFlickable::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // mouseClicked() is emitted on every press on the viewport itself, before any drag.
    emit mouseClicked();
    d->pressed = true;
    d->pressPos = event->pos();
    d->lastScenePos = event->scenePos();
    d->pressScenePos = event->scenePos();
    // Accepting the press makes the flickable the grabber, so it receives the moves and the
    // release.
    event->accept();
}

void NFlickable::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (d->pressed)
        d->dragTo(event->scenePos());
}

void NFlickable::mouseReleaseEvent(QGraphicsSceneMouseEvent *)
{
    d->pressed = false;
    // Dropping the grab taken in the filter lets the next press reach the content again.
    if (d->grabbed) {
        d->grabbed = false;
        ungrabMouse();
    }
}

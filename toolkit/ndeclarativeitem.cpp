/*
 * Stores width and height itself and derives boundingRect() from them. Every geometry change
 * funnels into geometryChanged() with the old and new rectangles. Size changes arrive through
 * resize(). Position changes arrive through itemChange(ItemPositionHasChanged), compared against
 * m_lastPos. The base hook turns width and height differences into widthChanged() and
 * heightChanged().
 */
#include "ndeclarativeitem.h"

NDeclarativeItem::NDeclarativeItem(QGraphicsItem *parent) : QGraphicsObject(parent)
{
    // Items that paint clear this; pure containers stay out of the paint traversal.
    setFlag(ItemHasNoContents, true);
    // Moves must reach the geometry hook, like size changes do.
    setFlag(ItemSendsGeometryChanges, true);
    // This is the starting point against which the first move is compared.
    m_lastPos = pos();
}

NDeclarativeItem::~NDeclarativeItem() = default;

void NDeclarativeItem::setWidth(qreal width)
{
    resize(width, m_height);
}

void NDeclarativeItem::setHeight(qreal height)
{
    resize(m_width, height);
}

void NDeclarativeItem::setSize(const QSizeF &size)
{
    resize(size.width(), size.height());
}

void NDeclarativeItem::setGeometry(const QRectF &geometry)
{
    // Position is set first and size second, so a change of both gives two hook calls.
    setPos(geometry.topLeft());
    resize(geometry.width(), geometry.height());
}

void NDeclarativeItem::resize(qreal width, qreal height)
{
    // NaN would poison every layout below; negative sizes have no meaning for a rectangle item.
    if (!(width >= 0))
        width = 0;
    if (!(height >= 0))
        height = 0;
    // An unchanged size causes no hook call and no geometry change.
    if (width == m_width && height == m_height)
        return;
    const QRectF oldGeometry = geometry();
    // prepareGeometryChange() must come before the size fields change, so the scene still sees the
    // old bounds.
    prepareGeometryChange();
    m_width = width;
    m_height = height;
    geometryChanged(geometry(), oldGeometry);
}

bool NDeclarativeItem::clip() const
{
    return flags() & ItemClipsChildrenToShape;
}

void NDeclarativeItem::setClip(bool clip)
{
    if (clip == this->clip())
        return;
    setFlag(ItemClipsChildrenToShape, clip);
    emit clipChanged(clip);
}

QRectF NDeclarativeItem::boundingRect() const
{
    return QRectF(0, 0, m_width, m_height);
}

void NDeclarativeItem::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) {}

void NDeclarativeItem::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    if (newGeometry.width() != oldGeometry.width())
        emit widthChanged();
    if (newGeometry.height() != oldGeometry.height())
        emit heightChanged();
}

QVariant NDeclarativeItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemPositionHasChanged) {
        const QPointF newPos = value.toPointF();
        if (newPos != m_lastPos) {
            // A move does not change the size, so the old rectangle pairs the previous position
            // with the current size.
            const QRectF oldGeometry(m_lastPos, size());
            m_lastPos = newPos;
            geometryChanged(QRectF(newPos, size()), oldGeometry);
        }
    }
    return QGraphicsObject::itemChange(change, value);
}

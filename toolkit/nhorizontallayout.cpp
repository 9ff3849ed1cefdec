/*
 * Places its child items in a row, each at its own width and the layout's full height, spaced by
 * m_spacing and starting at the left or packed against the right edge. addItem reparents each item
 * and listens for its width changes and its destruction. arrange runs again on those signals, on a
 * spacing or alignment change and on a resize. m_arranging stops an item's reaction to being
 * placed from starting a nested pass.
 */
#include "nhorizontallayout.h"

#include <QPainter>

NHorizontalLayout::NHorizontalLayout(QGraphicsItem *parent) : NGraphicsWidget(parent) {}

NHorizontalLayout::~NHorizontalLayout()
{
    // Children die after this destructor has run; their destroyed() must not reach the list that is gone by then.
    for (auto &entry : qAsConst(m_items))
        disconnect(entry, nullptr, this, nullptr);
}

void NHorizontalLayout::addItem(NDeclarativeItem *item)
{
    if (!item || m_items.contains(item))
        return;
    // The QObject parent makes the layout delete the item with itself, and the item parent puts it
    // in the layout's coordinates, which arrange relies on.
    item->setParent(this);
    item->setParentItem(this);
    m_items.append(item);
    arrange();
    connect(item, &QObject::destroyed, this, &NHorizontalLayout::onItemDestroyed);
    connect(item, &QGraphicsObject::widthChanged, this, &NHorizontalLayout::onItemWidthChanged);
}

void NHorizontalLayout::setSpacing(int spacing)
{
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    arrange();
}

void NHorizontalLayout::setShowFrame(bool show)
{
    m_showFrame = show;
    update();
}

void NHorizontalLayout::setAlignRight(bool alignRight)
{
    if (alignRight == m_alignRight)
        return;
    m_alignRight = alignRight;
    arrange();
}

void NHorizontalLayout::onItemDestroyed()
{
    QObject *gone = sender();
    for (int i = 0; i < m_items.size(); ++i) {
        // The dying object is compared only as a QObject address, since its own destructor has
        // already run when destroyed() is emitted. There is at most one match, because addItem
        // refuses duplicates.
        if (static_cast<QObject *>(m_items.at(i)) == gone) {
            m_items.removeAt(i);
            break;
        }
    }
    arrange();
}

void NHorizontalLayout::onItemWidthChanged()
{
    arrange();
}

void NHorizontalLayout::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    NGraphicsWidget::geometryChanged(newGeometry, oldGeometry);
    // A move alone needs no rearrangement, because items are placed in the layout's own
    // coordinates.
    if (newGeometry.size() != oldGeometry.size())
        arrange();
}

void NHorizontalLayout::arrange()
{
    // Placing an item can make it resize itself and report back; one pass at a time.
    if (m_arranging)
        return;
    m_arranging = true;
    qreal x = m_spacing;
    if (m_alignRight) {
        qreal used = m_spacing;
        for (const NDeclarativeItem *item : qAsConst(m_items))
            used += item->width() + m_spacing;
        // Example: width 300, spacing 10, items 50 and 80 wide: used = 160, so the items land at x
        // 140 and 200. If they need more than the width, x goes negative.
        x = width() - used;
    }
    for (NDeclarativeItem *item : qAsConst(m_items)) {
        item->setGeometry(x, 0, item->width(), height());
        // The next position is read back from the item, so an item that adjusts its own geometry
        // when placed still pushes its neighbour along.
        x = item->x() + item->width() + m_spacing;
    }
    m_arranging = false;
}

void NHorizontalLayout::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    NGraphicsWidget::paint(painter, option, widget);
    if (!m_showFrame)
        return;
    painter->setBrush(Qt::NoBrush);
    painter->setPen(Qt::white);
    painter->drawRect(QRectF(0, 0, width(), height()));
}

/*
 * Stacks items top to bottom. Each item takes the full width and keeps its own height, with
 * m_spacing above the first item and between items. arrange reruns on add, spacing change, item
 * destruction and size change. Added items get this widget as both QObject and graphics parent,
 * and their destroyed signal removes them from the list.
 */
#include "nverticallayout.h"

#include <QPainter>

NVerticalLayout::NVerticalLayout(QGraphicsItem *parent) : NGraphicsWidget(parent) {}

NVerticalLayout::~NVerticalLayout()
{
    // Children die after this destructor has run; their destroyed() must not reach the list that is gone by then.
    for (auto &entry : qAsConst(m_items))
        disconnect(entry, nullptr, this, nullptr);
}

void NVerticalLayout::addItem(NDeclarativeItem *item)
{
    // Null and already added items are ignored.
    if (!item || m_items.contains(item))
        return;
    item->setParent(this);
    item->setParentItem(this);
    m_items.append(item);
    arrange();
    connect(item, &QObject::destroyed, this, &NVerticalLayout::onItemDestroyed);
}

void NVerticalLayout::setSpacing(int spacing)
{
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    arrange();
}

void NVerticalLayout::setShowFrame(bool show)
{
    m_showFrame = show;
    update();
}

void NVerticalLayout::onItemDestroyed()
{
    QObject *gone = sender();
    for (int i = 0; i < m_items.size(); ++i) {
        // The comparison is on QObject pointers because sender() gives only the QObject, and the
        // derived part is already destroyed by then.
        if (static_cast<QObject *>(m_items.at(i)) == gone) {
            m_items.removeAt(i);
            break;
        }
    }
    arrange();
}

void NVerticalLayout::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    NGraphicsWidget::geometryChanged(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        arrange();
}

void NVerticalLayout::arrange()
{
    // Example: spacing 4 and heights 30 and 20 put the items at y 4 and 38.
    qreal y = m_spacing;
    for (NDeclarativeItem *item : qAsConst(m_items)) {
        item->setGeometry(0, y, width(), item->height());
        y = item->y() + item->height() + m_spacing;
    }
}

void NVerticalLayout::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    NGraphicsWidget::paint(painter, option, widget);
    if (!m_showFrame)
        return;
    painter->setBrush(Qt::NoBrush);
    painter->setPen(Qt::black);
    // The size is truncated and reduced by 1, so the frame lies inside the widget, e.g. width
    // 100.6 gives a right edge at 99.
    painter->drawRect(QRectF(0, 0, int(width()) - 1, int(height()) - 1));
}

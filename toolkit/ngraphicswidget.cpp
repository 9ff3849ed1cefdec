/*
 * Keeps margins, one content item, a background colour and a corner radius in a private object.
 * setMargins, setContentItem and geometryChanged all end in layoutContentItem, so the content item
 * always fills the widget's rectangle minus the margins. Painting draws only the rounded
 * background, and itemChange forwards visibility changes to the onShown/onHidden hooks.
 */
#include "ngraphicswidget.h"

#include <QPainter>
#include <QPointer>

class NGraphicsWidgetPrivate
{
public:
    qreal left = 0;
    qreal top = 0;
    qreal right = 0;
    qreal bottom = 0;
    // Guarded: a caller may delete the content item behind our back.
    QPointer<NDeclarativeItem> content;
    QColor background = Qt::transparent;
    qreal radius = 0;
};

NGraphicsWidget::NGraphicsWidget(QGraphicsItem *parent) : NDeclarativeItem(parent), d(std::make_unique<NGraphicsWidgetPrivate>())
{
    setFlag(ItemHasNoContents, false);
}

NGraphicsWidget::~NGraphicsWidget() = default;

void NGraphicsWidget::setMargins(qreal left, qreal top, qreal right, qreal bottom)
{
    d->left = left;
    d->top = top;
    d->right = right;
    d->bottom = bottom;
    layoutContentItem();
    update();
}

QMarginsF NGraphicsWidget::margins() const
{
    return QMarginsF(d->left, d->top, d->right, d->bottom);
}

void NGraphicsWidget::setContentItem(NDeclarativeItem *item)
{
    // Setting the current item again returns here; otherwise the delete below would destroy the
    // item being installed.
    if (item == d->content)
        return;
    // If the old item is already gone, the QPointer yields null and the delete does nothing.
    delete d->content.data();
    d->content = item;
    if (!item)
        return;
    // The QObject parent ties the item's lifetime to this widget, and the parent item places it in
    // the scene inside the widget.
    item->setParent(this);
    item->setParentItem(this);
    layoutContentItem();
}

NDeclarativeItem *NGraphicsWidget::contentItem() const
{
    return d->content;
}

void NGraphicsWidget::setBackgroundColor(const QColor &color)
{
    if (color == d->background)
        return;
    d->background = color;
    update();
}

QColor NGraphicsWidget::backgroundColor() const
{
    return d->background;
}

void NGraphicsWidget::setCornerRadius(qreal radius)
{
    if (radius == d->radius)
        return;
    d->radius = radius;
    update();
}

qreal NGraphicsWidget::cornerRadius() const
{
    return d->radius;
}

void NGraphicsWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    paintBackground(painter);
}

void NGraphicsWidget::paintBackground(QPainter *painter)
{
    // A transparent fill draws nothing; skipping it keeps scenes of many plain widgets cheap to repaint.
    if (d->background.alpha() == 0)
        return;
    painter->setPen(Qt::NoPen);
    painter->setBrush(d->background);
    // The rectangle is cut to whole pixels, and the radius is in absolute pixels rather than a
    // percentage.
    painter->drawRoundedRect(QRectF(0, 0, int(width()), int(height())), d->radius, d->radius, Qt::AbsoluteSize);
}

void NGraphicsWidget::onShown() {}

void NGraphicsWidget::onHidden() {}

void NGraphicsWidget::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    NDeclarativeItem::geometryChanged(newGeometry, oldGeometry);
    layoutContentItem();
    emit onGeometryChanged(newGeometry);
}

QVariant NGraphicsWidget::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemVisibleHasChanged) {
        // For this change the value carries the new visibility as a bool.
        if (value.toBool())
            onShown();
        else
            onHidden();
    }
    return NDeclarativeItem::itemChange(change, value);
}

void NGraphicsWidget::layoutContentItem()
{
    // With a width of 100.6 and margins of 2 on each side, the content is 96 wide.
    NDeclarativeItem *content = d->content;
    if (!content)
        return;
    // Whole pixels: content sized to fractions blurs every text and image drawn inside it.
    content->setGeometry(d->left, d->top, int(width() - (d->left + d->right)),
                         int(height() - (d->top + d->bottom)));
}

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

NGraphicsWidget::NGraphicsWidget(QGraphicsItem *parent) : NDeclarativeItem(parent), d_gw(new NGraphicsWidgetPrivate)
{
    setFlag(ItemHasNoContents, false);
}

NGraphicsWidget::~NGraphicsWidget()
{
    delete d_gw;
}

void NGraphicsWidget::setMargins(qreal left, qreal top, qreal right, qreal bottom)
{
    d_gw->left = left;
    d_gw->top = top;
    d_gw->right = right;
    d_gw->bottom = bottom;
    layoutContentItem();
    update();
}

QMarginsF NGraphicsWidget::margins() const
{
    return QMarginsF(d_gw->left, d_gw->top, d_gw->right, d_gw->bottom);
}

void NGraphicsWidget::setContentItem(NDeclarativeItem *item)
{
    if (item == d_gw->content)
        return;
    delete d_gw->content.data();
    d_gw->content = item;
    if (!item)
        return;
    item->setParent(this);
    item->setParentItem(this);
    layoutContentItem();
}

NDeclarativeItem *NGraphicsWidget::contentItem() const
{
    return d_gw->content;
}

void NGraphicsWidget::setBackgroundColor(const QColor &color)
{
    if (color == d_gw->background)
        return;
    d_gw->background = color;
    update();
}

QColor NGraphicsWidget::backgroundColor() const
{
    return d_gw->background;
}

void NGraphicsWidget::setCornerRadius(qreal radius)
{
    if (radius == d_gw->radius)
        return;
    d_gw->radius = radius;
    update();
}

qreal NGraphicsWidget::cornerRadius() const
{
    return d_gw->radius;
}

void NGraphicsWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    paintBackground(painter);
}

void NGraphicsWidget::paintBackground(QPainter *painter)
{
    // A transparent fill draws nothing; skipping it keeps scenes of many plain widgets cheap to repaint.
    if (d_gw->background.alpha() == 0)
        return;
    painter->setPen(Qt::NoPen);
    painter->setBrush(d_gw->background);
    painter->drawRoundedRect(QRectF(0, 0, int(width()), int(height())), d_gw->radius, d_gw->radius, Qt::AbsoluteSize);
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
        if (value.toBool())
            onShown();
        else
            onHidden();
    }
    return NDeclarativeItem::itemChange(change, value);
}

void NGraphicsWidget::layoutContentItem()
{
    NDeclarativeItem *content = d_gw->content;
    if (!content)
        return;
    // Whole pixels: content sized to fractions blurs every text and image drawn inside it.
    content->setGeometry(d_gw->left, d_gw->top, int(width() - (d_gw->left + d_gw->right)),
                         int(height() - (d_gw->top + d_gw->bottom)));
}

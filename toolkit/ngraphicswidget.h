#pragma once

#include "ndeclarativeitem.h"

#include <QColor>
#include <QMarginsF>

#include <memory>

class NGraphicsWidgetPrivate;

// Base of every toolkit widget: margins, one owned content item laid out inside them, a rounded background and
// the onShown()/onHidden() hooks driven by the item's visibility. GUI thread only.
class NGraphicsWidget : public NDeclarativeItem
{
    Q_OBJECT

public:
    explicit NGraphicsWidget(QGraphicsItem *parent = nullptr);
    ~NGraphicsWidget() override;

    void setMargins(qreal left, qreal top, qreal right, qreal bottom);
    QMarginsF margins() const;

    // Takes ownership; the previous content item is deleted. nullptr only removes the old one.
    void setContentItem(NDeclarativeItem *item);
    NDeclarativeItem *contentItem() const;

    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const;
    void setCornerRadius(qreal radius);
    qreal cornerRadius() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

public slots:
    // Called when the item becomes visible or invisible (also when an ancestor is shown or hidden).
    virtual void onShown();
    virtual void onHidden();

signals:
    void onGeometryChanged(QRectF newGeometry);

protected:
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    // The background shared by the widgets that paint on top of it.
    void paintBackground(QPainter *painter);

private:
    void layoutContentItem();

    const std::unique_ptr<NGraphicsWidgetPrivate> d;
};

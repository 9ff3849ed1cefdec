#pragma once

#include "ngraphicswidget.h"

#include <memory>

class FlickablePrivate;

// Drag scroller: clips and moves its one content item (the first child item added) by the pointer's movement,
// keeping it inside the view or centred when smaller. No inertia. GUI thread only.
class NFlickable : public NGraphicsWidget
{
    Q_OBJECT

public:
    explicit NFlickable(QGraphicsItem *parent = nullptr);
    ~NFlickable() override;

    QGraphicsObject *content() const;
    void setCenterHorizontally(bool center);
    bool centerHorizontally() const;
    void setCenterVertically(bool center);
    bool centerVertically() const;
    QPointF contentOffset() const;
    void setContentOffset(const QPointF &offset);
    bool isPressed() const;

    // Scrolls so that the rectangle (in content coordinates) comes into view.
    void ensureVisible(const QRectF &rect);

signals:
    void mouseClicked();

protected:
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    bool sceneEventFilter(QGraphicsItem *watched, QEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    friend class FlickablePrivate;
    const std::unique_ptr<FlickablePrivate> d;
};

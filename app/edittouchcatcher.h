#pragma once

// A transparent sheet over a page while an edit is pending: it takes every press before the widgets below can act
// on it and reports the tap, so that choosing what to edit never doubles as a touch on a control. GUI thread only.

#include "ngraphicswidget.h"

class EditTouchCatcher : public NGraphicsWidget
{
    Q_OBJECT

public:
    explicit EditTouchCatcher(QGraphicsItem *parent = nullptr);
    ~EditTouchCatcher() override;

signals:
    // A press and its release, at the press point (scene coordinates).
    void tapped(QPointF scenePos);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;

private:
    QPointF m_pressedAt;
    bool m_pressed = false;
};

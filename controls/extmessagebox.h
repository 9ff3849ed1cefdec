#pragma once

// The view's one message box: an item over the whole content that holds a dialog as its content item and
// swallows presses, so nothing below it reacts while it is shown. GUI thread only.

#include "ngraphicswidget.h"

class ExtMessageBox : public NGraphicsWidget
{
    Q_OBJECT

public:
    explicit ExtMessageBox(QGraphicsItem *parent = nullptr);
    ~ExtMessageBox() override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;
};

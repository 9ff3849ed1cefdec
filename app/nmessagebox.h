#pragma once

// The one message box of the view: a full-view item above the pages that shows one dialog item at a time and
// swallows presses, so nothing below it can be touched while it is up. GUI thread only.

#include "ngraphicswidget.h"

class NMessageBox : public NGraphicsWidget
{
    Q_OBJECT

public:
    explicit NMessageBox(QGraphicsItem *parent = nullptr);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
};

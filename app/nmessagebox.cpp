/*
 * Accepts left-button presses and drops them, so they go no further than this item.
 */
#include "nmessagebox.h"

#include <QGraphicsSceneMouseEvent>

NMessageBox::NMessageBox(QGraphicsItem *parent) : NGraphicsWidget(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
}

void NMessageBox::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
}

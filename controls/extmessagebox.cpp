/*
 * Accepts every left-button press and release and every wheel turn that reaches it, so none of
 * these events passes to the items under the box.
 */
#include "extmessagebox.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>

ExtMessageBox::ExtMessageBox(QGraphicsItem *parent) : NGraphicsWidget(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
}

ExtMessageBox::~ExtMessageBox() = default;

void ExtMessageBox::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
}

void ExtMessageBox::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
}

void ExtMessageBox::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    event->accept();
}

#include "edittouchcatcher.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>

EditTouchCatcher::EditTouchCatcher(QGraphicsItem *parent) : NGraphicsWidget(parent)
{
    setAcceptedMouseButtons(Qt::AllButtons);
}

EditTouchCatcher::~EditTouchCatcher() = default;

void EditTouchCatcher::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    m_pressedAt = event->scenePos();
    m_pressed = true;
}

void EditTouchCatcher::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
}

void EditTouchCatcher::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    // The receiver may hide or delete this sheet: nothing of it is used after the signal.
    emit tapped(m_pressedAt);
}

void EditTouchCatcher::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    // The second press of a quick double tap: one more tap, never a control's double click.
    mousePressEvent(event);
}

void EditTouchCatcher::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    event->accept();
}

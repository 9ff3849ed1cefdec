/*
 * Draws a rounded rectangle inside the margins, filled with m_brush and, when border is set,
 * outlined in m_color. Setters repaint only when the value actually changes.
 */
#include "nrectwidget.h"

#include <QPainter>

NRectWidget::NRectWidget(QGraphicsItem *parent) : NGraphicsWidget(parent) {}

void NRectWidget::setBorder(bool border)
{
    if (border == m_border)
        return;
    m_border = border;
    update();
}

void NRectWidget::setCornerRadius(qreal radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    update();
}

void NRectWidget::setColor(const QColor &color)
{
    // Even with the same colour, a brush replaced by setBrush is reset to solid here.
    if (color == m_color && m_brush == QBrush(color))
        return;
    m_color = color;
    m_brush = QBrush(color);
    update();
}

void NRectWidget::setBrush(const QBrush &brush)
{
    if (brush == m_brush)
        return;
    m_brush = brush;
    update();
}

void NRectWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QMarginsF m = margins();
    painter->setBrush(m_brush);
    // The outline uses m_color even when the fill came from setBrush.
    painter->setPen(m_border ? QPen(m_color) : QPen(Qt::NoPen));
    // Width and height are truncated to whole units. Example: width 100.7 minus margins of 2 gives
    // 98.
    painter->drawRoundedRect(
        QRectF(m.left(), m.top(), int(width() - (m.left() + m.right())), int(height() - (m.top() + m.bottom()))),
        m_radius, m_radius);
}

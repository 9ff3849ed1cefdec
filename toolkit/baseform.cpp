/*
 * Paints a full-page form's background when painting is on: a solid fill in the named colour, or a
 * vertical three-stop translucent gradient when no name is set. Both setters return early on an
 * unchanged value and otherwise schedule a repaint.
 */
#include "baseform.h"

#include <QLinearGradient>
#include <QPainter>

BaseForm::BaseForm(QGraphicsItem *parent) : NGraphicsWidget(parent) {}

void BaseForm::setPaintBackground(bool paint)
{
    if (paint == m_paintBackground)
        return;
    m_paintBackground = paint;
    update();
}

void BaseForm::setBackgroundColorName(const QString &name)
{
    if (name == m_colorName)
        return;
    m_colorName = name;
    update();
}

void BaseForm::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_paintBackground)
        return;
    // Inclusive corners (0, 0) to (w - 1, h - 1).
    const QRectF rect(0, 0, int(width()), int(height()));
    painter->setPen(Qt::NoPen);
    if (!m_colorName.isEmpty()) {
        painter->setBrush(QColor(m_colorName));
    } else {
        // The gradient runs from the top to the bottom edge, with alpha 200 at every stop.
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(208, 219, 234, 200));
        gradient.setColorAt(0.5, QColor(112, 146, 190, 200));
        gradient.setColorAt(1, QColor(255, 255, 255, 200));
        painter->setBrush(gradient);
    }
    painter->drawRect(rect);
}

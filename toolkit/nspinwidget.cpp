/*
 * A busy indicator that moves a lit index around a ring on each timer tick. start and stop set a
 * flag, and updateTimer runs the timer only while the widget is both started and visible; it is
 * also called on show and hide. The interval comes from the element count and the turn rate, and
 * paint draws each rotated element with an opacity from elementOpacity.
 */
#include "nspinwidget.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

NSpinWidget::NSpinWidget(QGraphicsItem *parent) : NGraphicsWidget(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &NSpinWidget::timerAnimate);
    // Sets the initial interval from the defaults: 1000 / 12 / 0.5 gives 166 ms.
    setRevolutionsPerSecond(m_revolutions);
}

void NSpinWidget::start()
{
    m_started = true;
    updateTimer();
}

void NSpinWidget::stop()
{
    m_started = false;
    updateTimer();
}

void NSpinWidget::updateTimer()
{
    // A hidden indicator costs nothing: no timer, no repaints.
    if (m_started && isVisible())
        m_timer.start();
    else
        m_timer.stop();
}

void NSpinWidget::setElements(int count)
{
    m_elements = std::clamp(count, 2, 360);
    // Keeps the current index in range after the count shrinks.
    m_current %= m_elements;
    // The interval depends on the element count, so it is recomputed here.
    setRevolutionsPerSecond(m_revolutions);
    update();
}

void NSpinWidget::setRevolutionsPerSecond(qreal revolutions)
{
    // A zero or negative rate falls back to 0.5.
    m_revolutions = revolutions > 0 ? revolutions : 0.5;
    // 1000 / m_elements is integer division, so 12 elements at 0.5 give 83 / 0.5 = 166 ms. High
    // counts and rates are floored at 1 ms.
    m_timer.setInterval(std::max(1, int(1000 / m_elements / m_revolutions)));
}

void NSpinWidget::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void NSpinWidget::setStyle(Style style)
{
    m_style = style;
    update();
}

void NSpinWidget::setReversed(bool reversed)
{
    // No repaint is requested; the new direction takes effect from the next tick.
    m_reversed = reversed;
}

void NSpinWidget::setTrailFraction(qreal fraction)
{
    m_trail = std::clamp<qreal>(fraction, 0, 1);
    update();
}

void NSpinWidget::setMinimumOpacity(qreal opacity)
{
    m_minOpacity = std::clamp<qreal>(opacity, 0, 1);
    update();
}

void NSpinWidget::timerAnimate()
{
    // Adding m_elements before subtracting 1 keeps the result non-negative.
    m_current = m_reversed ? (m_current + m_elements - 1) % m_elements : (m_current + 1) % m_elements;
    update();
}

void NSpinWidget::onShown()
{
    updateTimer();
}

void NSpinWidget::onHidden()
{
    updateTimer();
}

qreal NSpinWidget::elementOpacity(int index) const
{
    // Distance behind the lit element in the direction of travel.
    const int behind =
        m_reversed ? (index - m_current + m_elements) % m_elements : (m_current - index + m_elements) % m_elements;
    // The trail covers at least one element; the defaults give round(0.7 * 12) = 8.
    const qreal trailLength = std::max<qreal>(1, std::round(m_trail * m_elements));
    if (behind >= trailLength)
        return m_minOpacity;
    // With minimum 0 and a trail of 8: behind 0 gives 1, behind 4 gives 0.5, and 8 or more gives
    // 0.
    return 1.0 - (1.0 - m_minOpacity) * behind / trailLength;
}

void NSpinWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    NGraphicsWidget::paint(painter, option, widget);
    const qreal side = std::min(width(), height());
    if (side <= 0)
        return;
    // The element sizes are those of a 40 px indicator and grow with the item.
    const qreal scale = side / 40.0;
    const qreal length = m_length * scale;
    // Bars are half as thick as dots.
    const qreal thickness = m_width * scale * (m_style == Bars ? 0.5 : 1.0);
    // Pulls the outer edge in by half the thickness so elements stay inside the square.
    const qreal outer = side / 2 - thickness / 2;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->translate(width() / 2, height() / 2);
    painter->setPen(Qt::NoPen);
    for (int i = 0; i < m_elements; ++i) {
        QColor c = m_color;
        c.setAlphaF(c.alphaF() * elementOpacity(i));
        painter->setBrush(c);
        painter->save();
        // The -90 offset puts element 0 at the top.
        painter->rotate(360.0 * i / m_elements - 90);
        if (m_style == Bars)
            painter->drawRoundedRect(QRectF(outer - length, -thickness / 2, length, thickness), thickness / 2,
                                     thickness / 2);
        else
            painter->drawEllipse(QPointF(outer - thickness / 2, 0), thickness / 2, thickness / 2);
        painter->restore();
    }
    painter->restore();
}

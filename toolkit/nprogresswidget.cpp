/*
 * Paints a progress bar. fraction reduces the value to a share of the range, and filledRect turns
 * that share into a rectangle that grows rightward or upward. paint draws the filled part with a
 * gradient, then the frame on top, then the percentage text if shown. m_light is recomputed from
 * the colour by the constructor and setColor.
 */
#include "nprogresswidget.h"

#include "nfontprovider.h"
#include "nimageutils.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

// m_light can be built from m_color here only because m_color is declared before it.
NProgressWidget::NProgressWidget(QGraphicsItem *parent)
    : NGraphicsWidget(parent), m_light(NImageUtils::lightColor(m_color)),
      m_font(NFontProvider::font(NFontProvider::Bold))
{
}

void NProgressWidget::setOrientation(int orientation)
{
    // Any value other than Vertical is stored as Horizontal.
    m_orientation = orientation == Vertical ? Vertical : Horizontal;
    update();
}

void NProgressWidget::setColor(const QColor &color)
{
    m_color = color;
    m_light = NImageUtils::lightColor(color);
    update();
}

// The bounds are not ordered or checked here; fraction returns 0 for an empty or inverted range.
void NProgressWidget::setRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    update();
}

void NProgressWidget::setValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    update();
}

void NProgressWidget::setTextShown(bool shown)
{
    m_textShown = shown;
    update();
}

void NProgressWidget::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

void NProgressWidget::setFont(const QFont &font)
{
    m_font = font;
    update();
}

double NProgressWidget::fraction() const
{
    const double span = m_maximum - m_minimum;
    // The negated test also catches a NaN span, and a non-finite value draws as empty.
    if (!(span > 0) || !std::isfinite(m_value))
        return 0;
    // Example: range 0..100 with value 25 gives 0.25, while value 150 gives 1.5, clamped to 1.
    return std::clamp((m_value - m_minimum) / span, 0.0, 1.0);
}

QString NProgressWidget::valueText() const
{
    // Example: a fraction of 0.125 rounds 12.5 to "13%".
    return QString::number(qRound(fraction() * 100)) + QLatin1Char('%');
}

QRectF NProgressWidget::filledRect() const
{
    const QRectF all(0, 0, width(), height());
    const double f = fraction();
    if (m_orientation == Vertical) {
        const qreal h = all.height() * f;
        // A vertical bar fills from the bottom. Height 100 with f 0.3 gives y 70 and h 30.
        return QRectF(0, all.height() - h, all.width(), h);
    }
    return QRectF(0, 0, all.width() * f, all.height());
}

void NProgressWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    NGraphicsWidget::paint(painter, option, widget);
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The half-pixel inset puts the one-pixel antialiased outline on pixel centres.
    const QRectF frame = QRectF(0, 0, width(), height()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Intersecting with the frame keeps the fill inside the outline.
    const QRectF filled = filledRect().intersected(frame);
    if (!filled.isEmpty()) {
        // Light at both edges across the bar's thickness, the colour in the middle: a rounded tube.
        QLinearGradient gradient = m_orientation == Vertical ? QLinearGradient(frame.topLeft(), frame.topRight())
                                                             : QLinearGradient(frame.topLeft(), frame.bottomLeft());
        gradient.setColorAt(0, m_light);
        gradient.setColorAt(0.5, m_color);
        gradient.setColorAt(1, m_light);
        painter->setPen(Qt::NoPen);
        painter->setBrush(gradient);
        painter->drawRoundedRect(filled, 5, 5);
    }
    painter->setBrush(Qt::NoBrush);
    // The frame is drawn after the fill so the outline sits on top of it.
    painter->setPen(QColor(QStringLiteral("#5a5a5a")));
    painter->drawRoundedRect(frame, 5, 5);
    if (m_textShown) {
        painter->setFont(m_font);
        painter->setPen(m_textColor);
        painter->drawText(frame, Qt::AlignCenter, valueText());
    }
}

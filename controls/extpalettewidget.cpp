/*
 * Keeps a colour as hue, saturation and value, each from 0 to 1, and draws it either as a hue and
 * saturation wheel with a value bar beside it, or as a plain fill when wheel mode is off. relayout
 * splits the widget into the wheel square and the bar rectangle whenever the size or the bar width
 * changes; paint and the mouse handlers read those two rectangles. A left press inside the wheel
 * or bar starts a drag, and each later move picks again and emits colorChanged until the release.
 * While a drag runs, colours sent by the controller are ignored.
 */
#include "extpalettewidget.h"

#include "palettecontrolv1.h"

#include <QConicalGradient>
#include <QGraphicsSceneMouseEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QtMath>
#include <cmath>

class ExtPaletteWidgetPrivate
{
public:
    // Starts at white: no saturation at full value.
    double hue = 0;
    double saturation = 0;
    double value = 1;
    // Width of the value bar in pixels; 0 leaves no bar, and setBarWidth then holds the value at
    // 1.
    double barWidth = 30.0;
    // Both rectangles are set by relayout; bar stays empty while barWidth is 0.
    QRectF wheel;
    QRectF bar;
    bool wheelMode = true;
    // Set on a press inside the wheel or bar and cleared on release; updateControl checks both.
    bool wheelDragging = false;
    bool barDragging = false;
};

ExtPaletteWidget::ExtPaletteWidget(QGraphicsItem *parent) : NBaseWidget(parent), d(std::make_unique<ExtPaletteWidgetPrivate>()) {}

ExtPaletteWidget::~ExtPaletteWidget() = default;

void ExtPaletteWidget::setControl(const PaletteControlV1 *record)
{
    if (!record)
        return;
    placeFromRecord(record->uid(), record->posX(), record->posY(), record->zIndex());
    // Negative record widths become 0. The bar width is set before the size, and geometryChanged
    // runs relayout again once setSize changes the geometry.
    setBarWidth(qMax(0, record->brightnessWidth()));
    if (record->color().isValid())
        setColor(record->color());
    setSize(QSizeF(record->width(), record->height()));
    setVisible(true);
}

void ExtPaletteWidget::updateControl(const PaletteControlV1 *record)
{
    // The user's own pick stays until the finger lifts.
    if (record && record->color().isValid() && !d->wheelDragging && !d->barDragging)
        setColor(record->color());
}

void ExtPaletteWidget::setColor(const QColor &color)
{
    if (!color.isValid())
        return;
    const QColor hsv = color.toHsv();
    // Grey has no hue of its own: keep the marker where it was rather than jumping to red.
    const double hue = hsv.hsvHueF();
    if (hue >= 0)
        d->hue = hue;
    d->saturation = hsv.hsvSaturationF();
    d->value = hsv.valueF();
    // setColor emits nothing, so a colour sent by the controller is not reported back as a user
    // pick.
    update();
}

QColor ExtPaletteWidget::color() const
{
    // Alpha is always full.
    return QColor::fromHsvF(d->hue, d->saturation, d->value, 1);
}

double ExtPaletteWidget::hue() const
{
    return d->hue;
}

double ExtPaletteWidget::saturation() const
{
    return d->saturation;
}

double ExtPaletteWidget::value() const
{
    return d->value;
}

void ExtPaletteWidget::setBarWidth(double width)
{
    d->barWidth = qMax(0.0, width);
    // With no bar the user has no way to change the value, so it is forced to full.
    if (d->barWidth <= 0)
        d->value = 1.0;
    relayout();
    update();
}

double ExtPaletteWidget::barWidth() const
{
    return d->barWidth;
}

void ExtPaletteWidget::setWheelMode(bool wheel)
{
    d->wheelMode = wheel;
    update();
}

bool ExtPaletteWidget::isWheelMode() const
{
    return d->wheelMode;
}

QRectF ExtPaletteWidget::wheelRect() const
{
    return d->wheel;
}

QRectF ExtPaletteWidget::barRect() const
{
    return d->bar;
}

void ExtPaletteWidget::relayout()
{
    // The wheel gets the largest square left after the bar and a 5 px gap, and the pair is centred
    // horizontally. For example, at 200x150 with a 30 px bar: e = min(150, 165) = 150, the wheel
    // sits at (7.5, 0) and the bar at (162.5, 0), 30x150. When the width is not larger than the
    // bar plus the gap, e is 0 and the wheel is empty.
    const double gap = d->barWidth > 0 ? 5 : 0;
    const double e = qMax(0.0, qMin(height(), width() - (d->barWidth + gap)));
    d->wheel = QRectF((width() - e - (d->barWidth + gap)) / 2, (height() - e) / 2, e, e);
    d->bar = d->barWidth > 0 ? QRectF(d->wheel.x() + e + gap, d->wheel.y(), d->barWidth, e) : QRectF();
}

void ExtPaletteWidget::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    NBaseWidget::geometryChanged(newGeometry, oldGeometry);
    relayout();
}

void ExtPaletteWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    NBaseWidget::paint(painter, option, widget);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // Outside wheel mode the whole widget is filled with the current colour, and mousePressEvent
    // does no picking.
    if (!d->wheelMode) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(color());
        painter->drawRect(QRectF(0, 0, width(), height()));
        painter->restore();
        return;
    }
    if (d->wheel.width() > 0) {
        const QPointF c = d->wheel.center();
        // Hue follows atan2(dx, dy) + pi: red at the top, growing counter-clockwise as the conical gradient does.
        QConicalGradient ring(c, 90);
        for (int i = 0; i <= 360; ++i)
            ring.setColorAt(i / 360.0, QColor::fromHsvF(std::fmod(i / 360.0, 1.0), 1, 1));
        painter->setPen(Qt::NoPen);
        painter->setBrush(ring);
        painter->drawEllipse(d->wheel);
        // The white centre fading to transparent at the rim gives saturation 0 in the middle and 1
        // at the edge, the same mapping as pickWheel's distance over radius.
        QRadialGradient white(c, d->wheel.width() / 2);
        white.setColorAt(0, Qt::white);
        white.setColorAt(1, Qt::transparent);
        painter->setBrush(white);
        painter->drawEllipse(d->wheel);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(QColor(0, 0, 0, 120), 1));
        painter->drawEllipse(d->wheel);

        const double r = d->wheel.width() / 2 * d->saturation;
        // This is the inverse of pickWheel. Hue 0 gives angle -pi, which puts the marker above the
        // centre. Hue 0.5 gives angle 0, which puts it straight below at distance r.
        const double angle = d->hue * 2 * M_PI - M_PI;
        const QPointF m(c.x() + r * std::sin(angle), c.y() + r * std::cos(angle));
        // A wide black cross under a narrow white one keeps the marker visible on any colour.
        painter->setPen(QPen(Qt::black, 2));
        painter->drawLine(m - QPointF(10, 0), m + QPointF(10, 0));
        painter->drawLine(m - QPointF(0, 10), m + QPointF(0, 10));
        painter->setPen(QPen(Qt::white, 1));
        painter->drawLine(m - QPointF(9, 0), m + QPointF(9, 0));
        painter->drawLine(m - QPointF(0, 9), m + QPointF(0, 9));
    }
    if (d->bar.width() > 0 && d->bar.height() > 0) {
        QLinearGradient bar(d->bar.topLeft(), d->bar.bottomLeft());
        bar.setColorAt(0, QColor::fromHsvF(d->hue, d->saturation, 1));
        bar.setColorAt(1, Qt::black);
        painter->setPen(QPen(QColor(0, 0, 0, 120), 1));
        painter->setBrush(bar);
        painter->drawRoundedRect(d->bar, 3, 3);
        // Value 1 sits at the top and value 0 at the bottom. For example, with a bar 150 high and
        // value 0.6, the line is 60 px below the top.
        const double y = d->bar.top() + (1 - d->value) * d->bar.height();
        painter->setPen(QPen(Qt::white, 2));
        painter->drawLine(QPointF(d->bar.left() - 2, y), QPointF(d->bar.right() + 2, y));
    }
    painter->restore();
}

void ExtPaletteWidget::pickWheel(const QPointF &point)
{
    const QPointF c = d->wheel.center();
    const double radius = d->wheel.width() / 2;
    if (radius <= 0)
        return;
    const double dx = point.x() - c.x();
    const double dy = point.y() - c.y();
    // atan2 gives -pi..pi, which becomes 0..1. A point straight above the centre gives exactly 1,
    // and that wraps to 0 so the hue stays below 1.
    d->hue = qMin(1.0, (std::atan2(dx, dy) + M_PI) / (2 * M_PI));
    if (d->hue >= 1.0)
        d->hue = 0.0;
    // Capped at 1, so dragging past the rim keeps full saturation in that direction.
    d->saturation = qMin(1.0, std::hypot(dx, dy) / radius);
    if (d->barWidth <= 0)
        d->value = 1.0;
    // Emitted on the press and on every move of the drag.
    emit colorChanged(color());
    update();
}

void ExtPaletteWidget::pickBar(const QPointF &point)
{
    if (d->bar.height() <= 0)
        return;
    // Inverts the y position. With the top at 0 and a height of 150, y = 30 gives 1 - 0.2 = 0.8.
    // Positions above or below the bar are clamped to 1 or 0.
    d->value = qBound(0.0, 1.0 - (point.y() - d->bar.top()) / d->bar.height(), 1.0);
    emit colorChanged(color());
    update();
}

void ExtPaletteWidget::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isClickEnabled() && d->wheelMode) {
        const QPointF p = event->pos();
        const QPointF c = d->wheel.center();
        // The wheel is hit-tested as a circle, and it is tested before the bar.
        if (d->wheel.width() > 0 && std::hypot(p.x() - c.x(), p.y() - c.y()) <= d->wheel.width() / 2) {
            d->wheelDragging = true;
            pickWheel(p);
            event->accept();
            return;
        }
        if (d->bar.contains(p)) {
            d->barDragging = true;
            pickBar(p);
            event->accept();
            return;
        }
    }
    // Presses that pick nothing go to NBaseWidget's own handling.
    NBaseWidget::mousePressEvent(event);
}

void ExtPaletteWidget::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // Moves keep picking even outside the wheel or bar, because both pick methods clamp their
    // results.
    if (d->wheelDragging) {
        pickWheel(event->pos());
        return;
    }
    if (d->barDragging) {
        pickBar(event->pos());
        return;
    }
    NBaseWidget::mouseMoveEvent(event);
}

void ExtPaletteWidget::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // A release that ends a drag is not passed on to NBaseWidget.
    if (d->wheelDragging || d->barDragging) {
        d->wheelDragging = false;
        d->barDragging = false;
        return;
    }
    NBaseWidget::mouseReleaseEvent(event);
}

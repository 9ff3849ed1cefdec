/*
 * Maps a controller integer onto a stepped slider position and back. configure fills range, step,
 * pictures and size from a horizontal or vertical record, and setRawValue turns a polled integer
 * into a value through toValue and snapped. Presses and drags go through jumpTo, which snaps the
 * pointer position and emits toRaw of it. The dragging flag shared by the mouse handlers blocks
 * controller updates until release.
 */
#include "extsliderwidget.h"

#include "controlimages.h"
#include "hslidercontrolv1.h"
#include "vslidercontrolv1.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <cmath>

class ExtSliderWidgetPrivate
{
public:
    int orientation = ExtSliderWidget::Horizontal;
    QImage track;
    QImage handle;
    double step = 0.1;
    double minimum = 0;
    double maximum = 10;
    double scale = 255;
    double value = 0;
    bool dragging = false;
};

ExtSliderWidget::ExtSliderWidget(int orientation, QGraphicsItem *parent)
    : NBaseWidget(parent), d(std::make_unique<ExtSliderWidgetPrivate>())
{
    // Any orientation other than Vertical is taken as Horizontal.
    d->orientation = orientation == Vertical ? Vertical : Horizontal;
}

ExtSliderWidget::~ExtSliderWidget() = default;

template <typename Record> void ExtSliderWidget::configure(const Record *record)
{
    if (!record)
        return;
    placeFromRecord(record->uid(), record->posX(), record->posY(), record->zIndex());
    // The record's maxval is the scale later handed to toValue and toRaw.
    setRange(record->minimum(), record->maximum(), record->maxval());
    setStep(record->step());
    setImages(ControlImages::image(record->backgroundImage()), ControlImages::image(record->sliderImage()));
    setSize(QSizeF(record->width(), record->height()));
    setVisible(true);
}

void ExtSliderWidget::setControl(const HSliderControlV1 *record)
{
    configure(record);
}

void ExtSliderWidget::setControl(const VSliderControlV1 *record)
{
    configure(record);
}

void ExtSliderWidget::updateControl(const HSliderControlV1 *record)
{
    if (record)
        setRawValue(int(record->value()));
}

void ExtSliderWidget::updateControl(const VSliderControlV1 *record)
{
    if (record)
        setRawValue(int(record->value()));
}

void ExtSliderWidget::setRawValue(int raw)
{
    // The finger wins over the controller while it holds the handle.
    if (d->dragging)
        return;
    const double v = snapped(toValue(raw, d->maximum, d->minimum, d->scale));
    // An unchanged value skips the repaint.
    if (v == d->value)
        return;
    d->value = v;
    update();
}

int ExtSliderWidget::orientation() const
{
    return d->orientation;
}

void ExtSliderWidget::setRange(double minimum, double maximum, double scale)
{
    // Reversed bounds are swapped, so minimum never exceeds maximum.
    if (maximum < minimum)
        std::swap(minimum, maximum);
    d->minimum = minimum;
    d->maximum = maximum;
    d->scale = scale;
    d->value = snapped(d->value);
    update();
}

void ExtSliderWidget::setStep(double step)
{
    // Zero, negative, NaN or infinite steps fall back to 0.1, so snapped never divides by zero.
    d->step = step > 0 && std::isfinite(step) ? step : 0.1;
    d->value = snapped(d->value);
    update();
}

double ExtSliderWidget::step() const
{
    return d->step;
}

double ExtSliderWidget::minimum() const
{
    return d->minimum;
}

double ExtSliderWidget::maximum() const
{
    return d->maximum;
}

double ExtSliderWidget::scale() const
{
    return d->scale;
}

double ExtSliderWidget::value() const
{
    return d->value;
}

void ExtSliderWidget::setImages(const QImage &track, const QImage &handle)
{
    d->track = track;
    d->handle = handle;
    update();
}

bool ExtSliderWidget::isDragging() const
{
    return d->dragging;
}

QRectF ExtSliderWidget::trackRect() const
{
    // Half a handle is left at each end so the handle stays inside the widget; a widget 200 wide
    // with a 20 wide handle gets a track from 10 to 190.
    const qreal hw = d->handle.width();
    const qreal hh = d->handle.height();
    if (d->orientation == Horizontal) {
        // Across its length the track is the picture's thickness capped at the widget's, or the
        // full thickness when there is no picture.
        const qreal th = d->track.isNull() ? height() : qMin<qreal>(d->track.height(), height());
        return QRectF(hw / 2, (height() - th) / 2, width() - hw, th);
    }
    const qreal tw = d->track.isNull() ? width() : qMin<qreal>(d->track.width(), width());
    return QRectF((width() - tw) / 2, hh / 2, tw, height() - hh);
}

QRectF ExtSliderWidget::handleRect() const
{
    const QRectF t = trackRect();
    const double range = d->maximum - d->minimum;
    // share is the value's fraction of the range; with 0 to 10 and value 5 it is 0.5, putting a 20
    // wide handle at x 90 of a 180 track, centred at 100. An empty range pins it at the minimum
    // end.
    const double share = range > 0 ? (snapped(d->value) - d->minimum) / range : 0;
    const QSizeF hs = d->handle.size();
    if (d->orientation == Horizontal)
        return QRectF(share * t.width(), (height() - hs.height()) / 2, hs.width(), hs.height());
    // Maximum at the top.
    return QRectF((width() - hs.width()) / 2, (1 - share) * t.height(), hs.width(), hs.height());
}

double ExtSliderWidget::snapped(double value) const
{
    // A NaN or infinite input lands on the minimum.
    if (!std::isfinite(value))
        value = d->minimum;
    // A tiny tolerance keeps 3.5 / 0.5 from landing on 6.999999 and snapping a whole step down.
    const double steps = std::floor(value / d->step + 1e-9);
    // Steps count from zero, not from the minimum: with minimum 0.25 and step 0.5, 0.3 floors to 0
    // and is then clamped up to 0.25.
    return qBound(d->minimum, steps * d->step, d->maximum);
}

void ExtSliderWidget::jumpTo(const QPointF &point)
{
    const QRectF t = trackRect();
    double v;
    if (d->orientation == Horizontal) {
        if (t.width() <= 0)
            return;
        // Inverse of handleRect: the pointer is shifted back by half a handle, so a press at the
        // handle's centre maps to its own value.
        v = (point.x() - d->handle.width() / 2.0) / t.width() * (d->maximum - d->minimum) + d->minimum;
    } else {
        if (t.height() <= 0)
            return;
        // Vertical runs from maximum at the top to minimum at the bottom.
        v = (point.y() - d->handle.height() / 2.0) / t.height() * (d->minimum - d->maximum) + d->maximum;
    }
    v = snapped(v);
    if (v == d->value)
        return;
    d->value = v;
    // Only a changed value emits, converted back to the controller's integer.
    emit valueChanged(toRaw(v, d->maximum, d->minimum, d->scale));
    update();
}

void ExtSliderWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    NBaseWidget::paint(painter, option, widget);
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (!d->track.isNull())
        painter->drawImage(trackRect(), d->track);
    if (!d->handle.isNull())
        painter->drawImage(handleRect(), d->handle);
    painter->restore();
}

void ExtSliderWidget::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isClickEnabled()) {
        // Grabbing the handle starts a drag without moving the value.
        if (handleRect().contains(event->pos())) {
            d->dragging = true;
            event->accept();
            return;
        }
        if (trackRect().contains(event->pos())) {
            // A tap on the track moves the handle there and keeps following the finger.
            d->dragging = true;
            jumpTo(event->pos());
            event->accept();
            return;
        }
    }
    // Other buttons, disabled clicks and presses off the track go to the base class.
    NBaseWidget::mousePressEvent(event);
}

void ExtSliderWidget::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (d->dragging) {
        jumpTo(event->pos());
        return;
    }
    NBaseWidget::mouseMoveEvent(event);
}

void ExtSliderWidget::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // Any release ends the drag, so later polls update the value again.
    d->dragging = false;
    NBaseWidget::mouseReleaseEvent(event);
}

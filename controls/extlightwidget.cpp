/*
 * Draws a lamp picture, an optional caption strip below it, an optional dimmer column beside it
 * and, in dependency mode, three number boxes left of the item. layoutContent computes the slider,
 * image, caption and text rectangles from the size, mode, picture and caption, and caches them in
 * d. paint only reads those rectangles, so setters that change geometry lay out again before
 * repainting, and geometryChanged does so on each resize. A press inside the slider starts a drag
 * handled by slideTo; during the drag, setLevel ignores controller updates.
 */
#include "extlightwidget.h"

#include "controlimages.h"
#include "lightcontrolv1.h"
#include "nfontprovider.h"
#include "nimageutils.h"

#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QLinearGradient>
#include <QPainter>

namespace {
constexpr qreal kSliderWidth = 30;
constexpr qreal kMinStrip = 20;
// These are three 28 by 20 boxes stacked one pixel apart left of the item, spanning y 0 to 62.
// boundingRect adds exactly this strip while the numbers are shown.
const QRectF kNumberBoxes[3] = {QRectF(-30, 0, 28, 20), QRectF(-30, 21, 28, 20), QRectF(-30, 42, 28, 20)};
} // namespace

class ExtLightWidgetPrivate
{
public:
    QString caption;
    QString text;
    QColor textColor = Qt::white;
    QFont captionFont = NFontProvider::font(NFontProvider::Small);
    QImage image;
    QRectF slider, inner, imageRect, captionRect, textRect;
    QColor sliderColor = QColor("green");
    QColor sliderLight = NImageUtils::lightColor(QColor("green"));
    QFont percentFont;
    int mode = ExtLightWidget::OnOff;
    int backgroundAlpha = 200;
    int minLevel = 0;
    // paint shows the level times 10 as a percentage, so levels 0..10 read 0% to 100%.
    int maxLevel = 10;
    int level = 0;
    bool showNumbers = false;
    bool sliding = false;
    bool captionBox = false;
    // The numbers are stored as bytes, so setNumbers keeps only the low eight bits of each value.
    quint8 numbers[3] = {0, 0, 0};

    ExtLightWidgetPrivate()
    {
        percentFont.setFamily(QStringLiteral("Arial"));
        percentFont.setPixelSize(10);
    }
};

ExtLightWidget::ExtLightWidget(QGraphicsItem *parent) : NBaseWidget(parent), d(std::make_unique<ExtLightWidgetPrivate>()) {}

ExtLightWidget::~ExtLightWidget() = default;

void ExtLightWidget::setControl(const LightControlV1 *record)
{
    if (!record)
        return;
    placeFromRecord(record->uid(), record->posX(), record->posY(), record->zIndex());
    // Fields are set directly rather than through setters that would each run a layout. adjustSize
    // below does one layout once the picture and mode are known.
    d->captionBox = true;
    d->captionFont = NFontProvider::font(NFontProvider::Small);
    d->caption = record->textB();
    d->textColor = Qt::white;
    d->image = ControlImages::image(record->imageOff());
    if (record->dimmer()) {
        d->mode = Dimmer;
        QColor colour(record->sliderColor());
        setSliderColor(colour.isValid() ? colour : QColor("green"));
    } else {
        d->mode = OnOff;
    }
    adjustSize();
    setVisible(true);
}

void ExtLightWidget::updateControl(const LightControlV1 *record)
{
    if (!record)
        return;
    // setImage returns early on an unchanged picture, so calling it on every update repaints only
    // when the state picture differs.
    setImage(ControlImages::image(record->currentImage()));
    // The controller reports 0..15; a level past 10 is not a dimmer step and is not shown.
    if (d->mode == Dimmer)
        setLevel(record->level());
    setNumbers(record->linkSwitch1(), record->linkSwitch2(), record->linkSwitch3());
}

void ExtLightWidget::setImage(const QImage &image)
{
    if (image == d->image)
        return;
    d->image = image;
    layoutContent(size());
    update();
}

QImage ExtLightWidget::image() const
{
    return d->image;
}

void ExtLightWidget::setLevel(int level)
{
    // The unsigned cast also rejects negatives in the same comparison, because -1 becomes a huge
    // unsigned value. Updates are dropped while the user drags, so the drag's level is kept.
    if (unsigned(level) > unsigned(d->maxLevel) || d->sliding)
        return;
    if (level == d->level)
        return;
    d->level = level;
    update();
}

int ExtLightWidget::level() const
{
    return d->level;
}

void ExtLightWidget::setMode(int mode)
{
    if (mode == d->mode)
        return;
    d->mode = mode == Dimmer ? Dimmer : OnOff;
    layoutContent(size());
    update();
}

int ExtLightWidget::mode() const
{
    return d->mode;
}

void ExtLightWidget::setCaption(const QString &caption)
{
    if (caption == d->caption)
        return;
    d->caption = caption;
    layoutContent(size());
    update();
}

QString ExtLightWidget::caption() const
{
    return d->caption;
}

void ExtLightWidget::setCaptionFont(const QFont &font)
{
    // The caption font changes the strip height, hence the new layout. The colour and box setters
    // below only repaint.
    d->captionFont = font;
    layoutContent(size());
    update();
}

void ExtLightWidget::setTextColor(const QColor &color)
{
    d->textColor = color;
    update();
}

void ExtLightWidget::setCaptionBox(bool on)
{
    d->captionBox = on;
    update();
}

void ExtLightWidget::setSliderColor(const QColor &color)
{
    d->sliderColor = color;
    d->sliderLight = NImageUtils::lightColor(color);
    update();
}

QColor ExtLightWidget::sliderColor() const
{
    return d->sliderColor;
}

QColor ExtLightWidget::sliderLightColor() const
{
    return d->sliderLight;
}

void ExtLightWidget::setNumbers(int first, int second, int third)
{
    // A value of 300 would be stored as 44. While the numbers are hidden, new values are kept
    // without a repaint.
    const quint8 values[3] = {quint8(first), quint8(second), quint8(third)};
    if (std::equal(values, values + 3, d->numbers))
        return;
    std::copy(values, values + 3, d->numbers);
    if (d->showNumbers)
        update();
}

void ExtLightWidget::setShowNumbers(bool show)
{
    if (show == d->showNumbers)
        return;
    // boundingRect depends on showNumbers, so Qt must be told before it changes or the scene keeps
    // the old bounds.
    prepareGeometryChange();
    d->showNumbers = show;
    update();
}

bool ExtLightWidget::isSliding() const
{
    return d->sliding;
}

QRectF ExtLightWidget::sliderRect() const
{
    return d->slider;
}

QRectF ExtLightWidget::imageRect() const
{
    return d->imageRect;
}

QRectF ExtLightWidget::captionBoxRect() const
{
    return d->captionRect;
}

QSizeF ExtLightWidget::captionSize() const
{
    if (d->caption.isEmpty())
        return QSizeF(0, 0);
    const QFontMetricsF fm(d->captionFont);
    // Without a wrap flag the caption is measured unwrapped; lines break only at newlines in the
    // text.
    const QRectF r = fm.boundingRect(QRectF(0, 0, 10000, 10000), Qt::TextDontClip, d->caption);
    return r.size();
}

QSizeF ExtLightWidget::preferredSize() const
{
    const QMarginsF m = margins();
    const QSizeF text = captionSize();
    // The width is the larger of the picture width (plus 30 for a slider) and the caption width
    // plus 6. The height is a strip of at least 20 plus the picture height, or 70 with no picture.
    // A 64 by 64 dimmer lamp with a 40 by 15 caption gives 94 by 84 before margins.
    const qreal stripH = qMax(text.height(), kMinStrip);
    qreal imageW = d->image.isNull() ? 0 : d->image.width();
    if (d->mode == Dimmer)
        imageW += kSliderWidth;
    const qreal w = qMax(imageW, text.width() + 6);
    const qreal h = stripH + (d->image.isNull() ? 70 : d->image.height());
    return QSizeF(w + m.left() + m.right(), h + m.top() + m.bottom());
}

void ExtLightWidget::adjustSize()
{
    setSize(preferredSize());
    layoutContent(size());
}

void ExtLightWidget::layoutContent(const QSizeF &size)
{
    // A zero or negative size, as before the first setSize, leaves the previous rectangles in
    // place.
    if (size.width() <= 0 || size.height() <= 0)
        return;
    const QMarginsF m = margins();
    d->inner = QRectF(m.left(), m.top(), size.width() - m.left() - m.right(), size.height() - m.top() - m.bottom());
    d->imageRect = d->inner;
    d->captionRect = QRectF();
    d->textRect = d->inner;
    d->slider = QRectF();
    // With a picture, the slider takes 30 pixels at the right of the picture area. Without one, it
    // is a 30-wide column centred in the inner rectangle.
    if (d->mode == Dimmer) {
        if (d->image.isNull()) {
            d->slider =
                QRectF(d->inner.center().x() - kSliderWidth / 2, d->inner.top(), kSliderWidth, d->inner.height());
        } else {
            d->imageRect.setWidth(qMax<qreal>(0, d->inner.width() - kSliderWidth));
            d->slider = QRectF(d->imageRect.right(), d->inner.top(), kSliderWidth, d->inner.height());
        }
    }
    if (!d->caption.isEmpty()) {
        const qreal strip = qMax(captionSize().height(), kMinStrip);
        d->captionRect = QRectF(d->inner.left(), d->inner.bottom() - strip, d->inner.width(), strip);
        // The caption strip takes the bottom of the inner area. Its text is inset 3 pixels on each
        // side, the picture ends at the strip's top and the slider ends one pixel above it.
        d->textRect = d->captionRect.adjusted(3, 0, -3, 0);
        d->imageRect.setBottom(d->captionRect.top());
        if (!d->slider.isNull())
            d->slider.setBottom(d->captionRect.top() - 1);
    }
    if (!d->image.isNull()) {
        // The picture rectangle shrinks to the size NImageUtils::fitSize returns and is centred in
        // the space left. A negative width from fitSize keeps the whole space.
        const QSizeF fit = NImageUtils::fitSize(d->image, d->imageRect.size(), 0, 0);
        if (fit.width() >= 0) {
            QRectF r(QPointF(0, 0), fit);
            r.moveCenter(d->imageRect.center());
            d->imageRect = r;
        }
    }
}

void ExtLightWidget::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    layoutContent(newGeometry.size());
    NBaseWidget::geometryChanged(newGeometry, oldGeometry);
}

QRectF ExtLightWidget::boundingRect() const
{
    const QRectF own = NBaseWidget::boundingRect();
    // The dependency numbers are drawn left of the widget.
    return d->showNumbers ? own.united(QRectF(-30, 0, 30, 62)) : own;
}

void ExtLightWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    NBaseWidget::paint(painter, option, widget);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (d->mode == Dimmer && d->slider.height() > 0) {
        const QRectF s = d->slider;
        QLinearGradient track(s.topLeft(), s.topRight());
        track.setColorAt(0, QColor(255, 255, 255, d->backgroundAlpha));
        track.setColorAt(1, QColor(153, 153, 153, d->backgroundAlpha));
        painter->setPen(QPen(QColor("#5a5a5a"), 0.5));
        painter->setBrush(track);
        painter->drawRoundedRect(s, 5, 5);
        // The fill grows from the bottom up to the level. With a 100-high slider, levels 0..10 and
        // level 3, its top is 70 below the slider's top and it is 30 high. Level 0 draws no fill.
        if (d->level > d->minLevel && d->level <= d->maxLevel) {
            const qreal top = s.top() + (d->maxLevel - d->level) * (s.height() / (d->maxLevel - d->minLevel));
            const QRectF filled(s.left(), top, s.width(), s.bottom() - top);
            QLinearGradient fill(s.topLeft(), s.topRight());
            fill.setColorAt(0, d->sliderLight);
            fill.setColorAt(1, d->sliderColor);
            painter->setPen(QPen(d->sliderColor, 1));
            painter->setBrush(fill);
            painter->drawRoundedRect(filled, 5, 5);
        }
        painter->setPen(Qt::black);
        painter->setFont(d->percentFont);
        painter->drawText(s, Qt::AlignCenter, QString::number(d->level * 10) + QLatin1Char('%'));
    }
    if (!d->caption.isEmpty()) {
        if (d->captionBox) {
            painter->setPen(QColor(0, 0, 0, 200));
            painter->setBrush(QColor(0, 0, 0, 200));
            painter->drawRoundedRect(d->captionRect, 5, 5);
        }
        painter->setPen(d->textColor);
        painter->setFont(d->captionFont);
        painter->drawText(d->textRect, Qt::AlignCenter, d->caption);
    }
    if (!d->image.isNull()) {
        // Disabled wins over pressed: a disabled lamp is drawn gray even while pressed.
        QImage shown = d->image;
        if (!isEnabled())
            shown = NImageUtils::grayImage(shown);
        else if (isPressed())
            shown = NImageUtils::darkenImage(shown);
        painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter->drawImage(d->imageRect, shown);
    }
    if (d->showNumbers) {
        painter->setFont(d->percentFont);
        for (int i = 0; i < 3; ++i) {
            painter->setPen(QColor(0, 0, 0, 200));
            painter->setBrush(QColor(255, 255, 255, 220));
            painter->drawRoundedRect(kNumberBoxes[i], 3, 3);
            painter->setPen(Qt::black);
            painter->drawText(kNumberBoxes[i], Qt::AlignCenter, QString::number(d->numbers[i]));
        }
    }
    if (isHighlighted()) {
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        const QRectF frame = d->mode == Dimmer && !d->slider.isNull() ? d->imageRect.united(d->slider) : d->imageRect;
        painter->drawRoundedRect(frame, 5, 5);
    }
    // save and restore keep the pen, brush, font and render hints set here out of later painting.
    painter->restore();
}

void ExtLightWidget::slideTo(qreal y)
{
    const QRectF s = d->slider;
    const qreal range = d->maxLevel - d->minLevel;
    if (s.height() <= 0 || range <= 0)
        return;
    // y is measured from the slider's top: the bottom of the column is level min, its top level max.
    qreal local = qMin(y - s.top(), s.height());
    local = qMax<qreal>(local, 0);
    // y is clamped to the slider, then the distance from the bottom is divided by the height of
    // one level. With a 100-high slider and levels 0..10, a y of 25 below the top gives 75 / 10 =
    // 7.5, which truncates to level 7.
    int level = int((s.height() - local) / (s.height() / range)) + d->minLevel;
    level = qBound(d->minLevel, level, d->maxLevel);
    // The level is written directly because setLevel ignores calls while sliding.
    // BrightnessChanged is emitted on every call, even when the level did not change.
    d->level = level;
    emit BrightnessChanged(level);
    update();
}

void ExtLightWidget::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isClickEnabled() && d->mode == Dimmer) {
        // A press outside the slider clears any leftover sliding flag and goes to the base class.
        d->sliding = d->slider.contains(event->pos());
        if (d->sliding) {
            slideTo(event->pos().y());
            // Accepting the press makes this item the mouse grabber, so the drag's move and
            // release events come here. The base press handling is skipped for a drag.
            event->accept();
            return;
        }
    }
    NBaseWidget::mousePressEvent(event);
}

void ExtLightWidget::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (d->sliding) {
        slideTo(event->pos().y());
        return;
    }
    NBaseWidget::mouseMoveEvent(event);
}

void ExtLightWidget::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (d->sliding && event->button() == Qt::LeftButton) {
        // The repaint shows the final level; from here on, setLevel takes controller updates
        // again.
        d->sliding = false;
        update();
        return;
    }
    NBaseWidget::mouseReleaseEvent(event);
}

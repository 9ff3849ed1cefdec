/*
 * Lays out and paints an icon button in one of three modes: the image centred alone, the image
 * above a caption strip, or the image at the top left followed by text. Setters that affect
 * geometry store into the private data and rerun layoutContent with the current size, which
 * computes the image, caption and text rectangles plus the elided caption; paint only reads them.
 * imageForState builds the pressed and disabled variants and a copy scaled to imageRect on first
 * need and reuses them until setImage drops them or a new layout invalidates the scaled copy.
 * adjustSize works the other way, sizing the widget from its content.
 */
#include "niconwidget.h"

#include "nfontprovider.h"
#include "nimageutils.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace {
// Shortest caption strip, used even when the font's line is lower.
constexpr qreal kMinStrip = 20;
}

class NIconWidgetPrivate
{
public:
    bool stretch = false;
    bool captionBox = false;
    bool overlay = false;
    bool elide = false;
    QRectF imageRect;
    QRectF captionRect;
    QRectF textRect;
    QString caption;
    // The caption as painted: elided to the strip, computed with the layout rather than on every paint.
    QString shownCaption;
    QString text;
    int mode = NIconWidget::IconOnly;
    QColor textColor = Qt::white;
    QFont font = NFontProvider::font(NFontProvider::Regular);
    QImage image;

    // The pressed and disabled looks and the image scaled to its rectangle are costly per pixel; they are made once
    // per image, state and size and reused by every paint.
    enum Look
    {
        Normal,
        Pressed,
        Disabled
    };
    // One image per Look, indexed by its value, each filled the first time that state is painted.
    mutable QImage looks[3];
    mutable QImage scaled;
    // Which look scaled was made from; -1 means there is no usable scaled copy and the next paint
    // must rebuild it.
    mutable int scaledLook = -1;
    mutable QSize scaledSize;

    // Every cached image derives from the current picture, so a new picture must discard all of
    // them.
    void dropCaches()
    {
        for (QImage &look : looks)
            look = QImage();
        scaled = QImage();
        scaledLook = -1;
    }
};

NIconWidget::NIconWidget(QGraphicsItem *parent) : NBaseWidget(parent), d(std::make_unique<NIconWidgetPrivate>()) {}

NIconWidget::~NIconWidget() = default;

void NIconWidget::setImage(const QImage &image, bool stretch)
{
    d->image = image;
    d->stretch = stretch;
    d->dropCaches();
    layoutContent(size());
    update();
}

QImage NIconWidget::image() const
{
    return d->image;
}

bool NIconWidget::isStretched() const
{
    return d->stretch;
}

void NIconWidget::setCaption(const QString &caption)
{
    if (caption == d->caption)
        return;
    d->caption = caption;
    layoutContent(size());
    update();
}

QString NIconWidget::caption() const
{
    return d->caption;
}

void NIconWidget::setText(const QString &text)
{
    if (text == d->text)
        return;
    d->text = text;
    layoutContent(size());
    update();
}

QString NIconWidget::text() const
{
    return d->text;
}

void NIconWidget::setMode(int mode)
{
    if (mode == d->mode)
        return;
    d->mode = mode;
    layoutContent(size());
    update();
}

int NIconWidget::mode() const
{
    return d->mode;
}

void NIconWidget::setTextColor(const QColor &color)
{
    if (color == d->textColor)
        return;
    d->textColor = color;
    update();
}

QColor NIconWidget::textColor() const
{
    return d->textColor;
}

void NIconWidget::setFont(const QFont &font)
{
    d->font = font;
    layoutContent(size());
    update();
}

QFont NIconWidget::font() const
{
    return d->font;
}

void NIconWidget::setCaptionBox(bool captionBox)
{
    d->captionBox = captionBox;
    update();
}

bool NIconWidget::hasCaptionBox() const
{
    return d->captionBox;
}

void NIconWidget::setOverlay(bool overlay)
{
    d->overlay = overlay;
    update();
}

bool NIconWidget::hasOverlay() const
{
    return d->overlay;
}

void NIconWidget::setElide(bool elide)
{
    d->elide = elide;
}

bool NIconWidget::isElided() const
{
    return d->elide;
}

QRectF NIconWidget::imageRect() const
{
    return d->imageRect;
}

QRectF NIconWidget::captionBoxRect() const
{
    return d->captionRect;
}

QRectF NIconWidget::textRect() const
{
    return d->textRect;
}

QSizeF NIconWidget::measure(const QString &text) const
{
    // An empty rectangle with TextDontClip yields the text's natural size, line breaks included.
    return QFontMetricsF(d->font).boundingRect(QRectF(), Qt::TextDontClip, text).size();
}

void NIconWidget::adjustSize()
{
    const QMarginsF m = margins();
    const qreal mH = m.left() + m.right();
    const qreal mV = m.top() + m.bottom();
    const QImage &img = d->image;
    switch (d->mode) {
    case IconOnly:
        if (img.isNull())
            return;
        // Example: a 64 x 48 image with 4-pixel margins all round gives 72 x 56. A null image
        // leaves the size as it is.
        setSize(QSizeF(int(img.width() + mH), int(img.height() + mV)));
        break;
    case IconWithCaption: {
        const QSizeF cs = measure(d->caption);
        const qreal strip = std::max(cs.height(), kMinStrip);
        // The 6 matches the 3-pixel inset on each side of the caption text in layoutContent.
        // Example: caption 80 x 14, image 64 x 64, margins 4: width max(86, 64) + 8 = 94, height
        // 20 + 64 + 8 = 92.
        setSize(QSizeF(std::max(cs.width() + 6, qreal(img.width())) + mH, strip + img.height() + mV));
        break;
    }
    case IconWithText: {
        if (img.isNull())
            return;
        const QSizeF ts = measure(d->text);
        // Only the image sets the height here; the text adds its width alone.
        setSize(QSizeF(img.width() + mH + ts.width(), img.height() + mV));
        break;
    }
    default:
        break;
    }
}

void NIconWidget::layoutContent(QSizeF size)
{
    const qreal w = size.width();
    const qreal h = size.height();
    // A zero, negative or NaN size leaves the previous rectangles in place.
    if (!(w > 0 && h > 0))
        return;
    const QMarginsF m = margins();
    const qreal mH = m.left() + m.right();
    const qreal mV = m.top() + m.bottom();
    const QRectF inner(m.left(), m.top(), w - mH, h - mV);
    const QImage &img = d->image;
    // imageRect may change size below, so the scaled copy must be rebuilt on the next paint.
    d->scaledLook = -1;

    switch (d->mode) {
    case IconOnly: {
        const QSizeF f = NImageUtils::fitSize(img, QSizeF(w, h), mH, mV);
        // Centred on the whole item; with equal margins on opposite sides this is also the centre
        // of the inner area.
        d->imageRect = QRectF((w - f.width()) / 2, (h - f.height()) / 2, f.width(), f.height());
        d->captionRect = QRectF();
        d->textRect = QRectF();
        break;
    }
    case IconWithText: {
        const QSizeF f = NImageUtils::fitSize(img, QSizeF(w, h), mH, mV);
        d->imageRect = QRectF(m.left(), m.top(), f.width(), f.height());
        // A null image measures (-1, -1); the text then starts at the margin.
        const qreal fw = std::max<qreal>(f.width(), 0);
        d->textRect = QRectF(m.left() + fw, m.top(), inner.width() - fw, inner.height());
        d->captionRect = QRectF();
        break;
    }
    case IconWithCaption: {
        // No caption, no strip: the image then gets the whole inner area.
        const qreal strip = d->caption.isEmpty() ? 0 : std::max(measure(d->caption).height(), kMinStrip);
        // Example: an inner area of 100 x 100 at (4, 4) and a 14-pixel caption line give a 20-high
        // strip at y 84 and an image area of 100 x 80.
        d->captionRect = QRectF(inner.left(), inner.bottom() - strip, inner.width(), strip);
        d->textRect = d->captionRect.adjusted(3, 0, -3, 0);
        // A caption wider than its strip would spill over the neighbouring tiles; it ends in an ellipsis instead.
        d->shownCaption = QFontMetricsF(d->font)
                                 .elidedText(d->caption, Qt::ElideRight, std::max<qreal>(d->textRect.width(), 0));
        const QRectF area(inner.left(), inner.top(), inner.width(), inner.height() - strip);
        if (d->stretch) {
            d->imageRect = area;
        } else {
            // Margins are 0 here because area already lies inside them. The fitted image is
            // centred across the full width and within the area's height.
            const QSizeF f = NImageUtils::fitSize(img, area.size(), 0, 0);
            d->imageRect =
                QRectF((w - f.width()) / 2, area.top() + (area.height() - f.height()) / 2, f.width(), f.height());
        }
        break;
    }
    default:
        break;
    }
}

void NIconWidget::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    // The layout runs before the base class sees the change, so the rectangles already match the
    // new size.
    if (newGeometry.size() != oldGeometry.size())
        layoutContent(newGeometry.size());
    NBaseWidget::geometryChanged(newGeometry, oldGeometry);
}

const QImage &NIconWidget::imageForState(QPainter *painter) const
{
    int look = NIconWidgetPrivate::Normal;
    // Disabled wins over pressed: a disabled widget that is also pressed shows the gray look.
    if (!isEnabled())
        look = NIconWidgetPrivate::Disabled;
    else if (isPressed())
        look = NIconWidgetPrivate::Pressed;
    QImage &source = d->looks[look];
    // The normal look shares d->image's pixel data through QImage's implicit sharing rather than
    // holding a separate copy.
    if (source.isNull()) {
        if (look == NIconWidgetPrivate::Disabled)
            source = NImageUtils::grayImage(d->image);
        else if (look == NIconWidgetPrivate::Pressed)
            source = NImageUtils::darkenImage(d->image);
        else
            source = d->image;
    }
    // Pre-scaling pays only when the painter draws 1:1; a scaling view must get the full-resolution source.
    const QTransform &t = painter->worldTransform();
    if (t.type() > QTransform::TxTranslate)
        return source;
    const QSize target = d->imageRect.size().toSize();
    if (target.isEmpty() || target == source.size())
        return source;
    // One scaled slot serves all looks. Switching between normal and pressed rescales, while
    // repaints in the same state reuse the copy.
    if (d->scaledLook != look || d->scaledSize != target) {
        d->scaled = source.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        d->scaledLook = look;
        d->scaledSize = target;
    }
    return d->scaled;
}

void NIconWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    paintBackground(painter);
    // Truncated to whole pixels for the overlay rectangle.
    const qreal w = int(width());
    const qreal h = int(height());

    // Painted before the text and the image, so both appear on top of the darkened backing.
    if (d->overlay) {
        painter->setPen(QColor(0, 0, 0, 200));
        painter->setBrush(QColor(0, 0, 0, 200));
        painter->drawRoundedRect(QRectF(0, 0, w, h), 5, 5);
    }

    if (d->mode == IconWithText && !d->text.isEmpty()) {
        painter->setPen(isEnabled() ? d->textColor : QColor(Qt::gray));
        painter->setFont(d->font);
        // Text mode elides on each paint, and only when elide is set; captions use the copy made
        // by layoutContent.
        QString shown = d->text;
        if (d->elide)
            shown = QFontMetricsF(d->font).elidedText(shown, Qt::ElideRight, d->textRect.width());
        // A key without a picture centres its label.
        painter->drawText(d->textRect, d->image.isNull() ? Qt::AlignCenter : Qt::AlignVCenter, shown);
    }

    if (d->mode == IconWithCaption && !d->caption.isEmpty()) {
        painter->setFont(d->font);
        const QString &caption = d->shownCaption;
        if (d->captionBox) {
            painter->setPen(QColor(0, 0, 0, 200));
            painter->setBrush(QColor(0, 0, 0, 200));
            painter->drawRoundedRect(d->captionRect, 5, 5);
            painter->setPen(d->textColor);
            painter->drawText(d->captionRect, Qt::AlignCenter, caption);
        } else {
            painter->setPen(QColor(20, 20, 20));
            // Without a box the caption is drawn first in a dark colour one pixel right and down
            // as a shadow, then in the text colour over it.
            painter->drawText(d->textRect.translated(1, 1), Qt::AlignCenter, caption);
            painter->setPen(d->textColor);
            painter->drawText(d->textRect, Qt::AlignCenter, caption);
        }
    }

    if (!d->image.isNull() && d->imageRect.width() > 0 && d->imageRect.height() > 0) {
        const QImage &img = imageForState(painter);
        // A copy matching imageRect is drawn pixel for pixel. Otherwise the image is scaled into
        // the rectangle with smoothing, as under a scaling view where imageForState returns the
        // full source.
        if (img.size() == d->imageRect.size().toSize())
            painter->drawImage(d->imageRect.topLeft(), img);
        else {
            painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter->drawImage(d->imageRect, img);
        }
    }

    // The highlight outlines the image rectangle, not the whole widget.
    if (isHighlighted()) {
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter->drawRoundedRect(d->imageRect, 5, 5);
    }
}

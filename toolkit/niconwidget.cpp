#include "niconwidget.h"

#include "nfontprovider.h"
#include "nimageutils.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace {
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
    mutable QImage looks[3];
    mutable QImage scaled;
    mutable int scaledLook = -1;
    mutable QSize scaledSize;

    void dropCaches()
    {
        for (QImage &look : looks)
            look = QImage();
        scaled = QImage();
        scaledLook = -1;
    }
};

NIconWidget::NIconWidget(QGraphicsItem *parent) : NBaseWidget(parent), d_iw(new NIconWidgetPrivate) {}

NIconWidget::~NIconWidget()
{
    delete d_iw;
}

void NIconWidget::setImage(const QImage &image, bool stretch)
{
    d_iw->image = image;
    d_iw->stretch = stretch;
    d_iw->dropCaches();
    layoutContent(size());
    update();
}

QImage NIconWidget::image() const
{
    return d_iw->image;
}

bool NIconWidget::isStretched() const
{
    return d_iw->stretch;
}

void NIconWidget::setCaption(const QString &caption)
{
    if (caption == d_iw->caption)
        return;
    d_iw->caption = caption;
    layoutContent(size());
    update();
}

QString NIconWidget::caption() const
{
    return d_iw->caption;
}

void NIconWidget::setText(const QString &text)
{
    if (text == d_iw->text)
        return;
    d_iw->text = text;
    layoutContent(size());
    update();
}

QString NIconWidget::text() const
{
    return d_iw->text;
}

void NIconWidget::setMode(int mode)
{
    if (mode == d_iw->mode)
        return;
    d_iw->mode = mode;
    layoutContent(size());
    update();
}

int NIconWidget::mode() const
{
    return d_iw->mode;
}

void NIconWidget::setTextColor(const QColor &color)
{
    if (color == d_iw->textColor)
        return;
    d_iw->textColor = color;
    update();
}

QColor NIconWidget::textColor() const
{
    return d_iw->textColor;
}

void NIconWidget::setFont(const QFont &font)
{
    d_iw->font = font;
    layoutContent(size());
    update();
}

QFont NIconWidget::font() const
{
    return d_iw->font;
}

void NIconWidget::setCaptionBox(bool captionBox)
{
    d_iw->captionBox = captionBox;
    update();
}

bool NIconWidget::hasCaptionBox() const
{
    return d_iw->captionBox;
}

void NIconWidget::setOverlay(bool overlay)
{
    d_iw->overlay = overlay;
    update();
}

bool NIconWidget::hasOverlay() const
{
    return d_iw->overlay;
}

void NIconWidget::setElide(bool elide)
{
    d_iw->elide = elide;
}

bool NIconWidget::isElided() const
{
    return d_iw->elide;
}

QRectF NIconWidget::imageRect() const
{
    return d_iw->imageRect;
}

QRectF NIconWidget::captionBoxRect() const
{
    return d_iw->captionRect;
}

QRectF NIconWidget::textRect() const
{
    return d_iw->textRect;
}

QSizeF NIconWidget::measure(const QString &text) const
{
    return QFontMetricsF(d_iw->font).boundingRect(QRectF(), Qt::TextDontClip, text).size();
}

void NIconWidget::adjustSize()
{
    const QMarginsF m = margins();
    const qreal mH = m.left() + m.right();
    const qreal mV = m.top() + m.bottom();
    const QImage &img = d_iw->image;
    switch (d_iw->mode) {
    case IconOnly:
        if (img.isNull())
            return;
        setSize(QSizeF(int(img.width() + mH), int(img.height() + mV)));
        break;
    case IconWithCaption: {
        const QSizeF cs = measure(d_iw->caption);
        const qreal strip = std::max(cs.height(), kMinStrip);
        setSize(QSizeF(std::max(cs.width() + 6, qreal(img.width())) + mH, strip + img.height() + mV));
        break;
    }
    case IconWithText: {
        if (img.isNull())
            return;
        const QSizeF ts = measure(d_iw->text);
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
    if (!(w > 0 && h > 0))
        return;
    const QMarginsF m = margins();
    const qreal mH = m.left() + m.right();
    const qreal mV = m.top() + m.bottom();
    const QRectF inner(m.left(), m.top(), w - mH, h - mV);
    const QImage &img = d_iw->image;
    d_iw->scaledLook = -1;

    switch (d_iw->mode) {
    case IconOnly: {
        const QSizeF f = NImageUtils::fitSize(img, QSizeF(w, h), mH, mV);
        d_iw->imageRect = QRectF((w - f.width()) / 2, (h - f.height()) / 2, f.width(), f.height());
        d_iw->captionRect = QRectF();
        d_iw->textRect = QRectF();
        break;
    }
    case IconWithText: {
        const QSizeF f = NImageUtils::fitSize(img, QSizeF(w, h), mH, mV);
        d_iw->imageRect = QRectF(m.left(), m.top(), f.width(), f.height());
        // A null image measures (-1, -1); the text then starts at the margin.
        const qreal fw = std::max<qreal>(f.width(), 0);
        d_iw->textRect = QRectF(m.left() + fw, m.top(), inner.width() - fw, inner.height());
        d_iw->captionRect = QRectF();
        break;
    }
    case IconWithCaption: {
        const qreal strip = d_iw->caption.isEmpty() ? 0 : std::max(measure(d_iw->caption).height(), kMinStrip);
        d_iw->captionRect = QRectF(inner.left(), inner.bottom() - strip, inner.width(), strip);
        d_iw->textRect = d_iw->captionRect.adjusted(3, 0, -3, 0);
        // A caption wider than its strip would spill over the neighbouring tiles; it ends in an ellipsis instead.
        d_iw->shownCaption = QFontMetricsF(d_iw->font)
                                 .elidedText(d_iw->caption, Qt::ElideRight, std::max<qreal>(d_iw->textRect.width(), 0));
        const QRectF area(inner.left(), inner.top(), inner.width(), inner.height() - strip);
        if (d_iw->stretch) {
            d_iw->imageRect = area;
        } else {
            const QSizeF f = NImageUtils::fitSize(img, area.size(), 0, 0);
            d_iw->imageRect =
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
    if (newGeometry.size() != oldGeometry.size())
        layoutContent(newGeometry.size());
    NBaseWidget::geometryChanged(newGeometry, oldGeometry);
}

const QImage &NIconWidget::imageForState(QPainter *painter) const
{
    int look = NIconWidgetPrivate::Normal;
    if (!isEnabled())
        look = NIconWidgetPrivate::Disabled;
    else if (isPressed())
        look = NIconWidgetPrivate::Pressed;
    QImage &source = d_iw->looks[look];
    if (source.isNull()) {
        if (look == NIconWidgetPrivate::Disabled)
            source = NImageUtils::grayImage(d_iw->image);
        else if (look == NIconWidgetPrivate::Pressed)
            source = NImageUtils::darkenImage(d_iw->image);
        else
            source = d_iw->image;
    }
    // Pre-scaling pays only when the painter draws 1:1; a scaling view must get the full-resolution source.
    const QTransform &t = painter->worldTransform();
    if (t.type() > QTransform::TxTranslate)
        return source;
    const QSize target = d_iw->imageRect.size().toSize();
    if (target.isEmpty() || target == source.size())
        return source;
    if (d_iw->scaledLook != look || d_iw->scaledSize != target) {
        d_iw->scaled = source.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        d_iw->scaledLook = look;
        d_iw->scaledSize = target;
    }
    return d_iw->scaled;
}

void NIconWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    paintBackground(painter);
    const qreal w = int(width());
    const qreal h = int(height());

    if (d_iw->overlay) {
        painter->setPen(QColor(0, 0, 0, 200));
        painter->setBrush(QColor(0, 0, 0, 200));
        painter->drawRoundedRect(QRectF(0, 0, w, h), 5, 5);
    }

    if (d_iw->mode == IconWithText && !d_iw->text.isEmpty()) {
        painter->setPen(isEnabled() ? d_iw->textColor : QColor(Qt::gray));
        painter->setFont(d_iw->font);
        QString shown = d_iw->text;
        if (d_iw->elide)
            shown = QFontMetricsF(d_iw->font).elidedText(shown, Qt::ElideRight, d_iw->textRect.width());
        // A key without a picture centres its label.
        painter->drawText(d_iw->textRect, d_iw->image.isNull() ? Qt::AlignCenter : Qt::AlignVCenter, shown);
    }

    if (d_iw->mode == IconWithCaption && !d_iw->caption.isEmpty()) {
        painter->setFont(d_iw->font);
        const QString &caption = d_iw->shownCaption;
        if (d_iw->captionBox) {
            painter->setPen(QColor(0, 0, 0, 200));
            painter->setBrush(QColor(0, 0, 0, 200));
            painter->drawRoundedRect(d_iw->captionRect, 5, 5);
            painter->setPen(d_iw->textColor);
            painter->drawText(d_iw->captionRect, Qt::AlignCenter, caption);
        } else {
            painter->setPen(QColor(20, 20, 20));
            painter->drawText(d_iw->textRect.translated(1, 1), Qt::AlignCenter, caption);
            painter->setPen(d_iw->textColor);
            painter->drawText(d_iw->textRect, Qt::AlignCenter, caption);
        }
    }

    if (!d_iw->image.isNull() && d_iw->imageRect.width() > 0 && d_iw->imageRect.height() > 0) {
        const QImage &img = imageForState(painter);
        if (img.size() == d_iw->imageRect.size().toSize())
            painter->drawImage(d_iw->imageRect.topLeft(), img);
        else {
            painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter->drawImage(d_iw->imageRect, img);
        }
    }

    if (isHighlighted()) {
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter->drawRoundedRect(d_iw->imageRect, 5, 5);
    }
}

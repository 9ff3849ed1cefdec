/*
 * Paints a tool button from state kept in a private object: a picture, a caption, a text colour, a
 * font and whether it is framed. layoutFor() alone splits the widget's size into picture and
 * caption rectangles. paint(), imageRect() and captionRect() all call it with the current size, so
 * they agree while size, picture and caption stay unchanged. Each setter stores its value and asks
 * for a repaint.
 */
#include "exttoolwidget.h"

#include "nimageutils.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

class ExtToolWidgetPrivate
{
public:
    // Set only by the constructor; nothing changes it afterwards.
    bool framed = true;
    QString caption;
    QImage image;
    QColor textColor = Qt::black;
    QFont font;

    ExtToolWidgetPrivate()
    {
        font.setFamily(QStringLiteral("Arial"));
        font.setPixelSize(12);
    }
};

ExtToolWidget::ExtToolWidget(bool framed, QGraphicsItem *parent) : NBaseWidget(parent), d(std::make_unique<ExtToolWidgetPrivate>())
{
    d->framed = framed;
    setMargins(5, 5, 5, 5);
    setCornerRadius(10);
}

ExtToolWidget::~ExtToolWidget() = default;

bool ExtToolWidget::isFramed() const
{
    return d->framed;
}

void ExtToolWidget::setCaption(const QString &caption)
{
    if (caption == d->caption)
        return;
    d->caption = caption;
    update();
}

QString ExtToolWidget::caption() const
{
    return d->caption;
}

void ExtToolWidget::setImage(const QImage &image)
{
    d->image = image;
    update();
}

QImage ExtToolWidget::image() const
{
    return d->image;
}

void ExtToolWidget::setTextColor(const QColor &color)
{
    d->textColor = color;
    update();
}

QColor ExtToolWidget::textColor() const
{
    return d->textColor;
}

void ExtToolWidget::setFont(const QFont &font)
{
    d->font = font;
    update();
}

QFont ExtToolWidget::font() const
{
    return d->font;
}

void ExtToolWidget::layoutFor(const QSizeF &size, QRectF *imageRect, QRectF *captionRect) const
{
    const QMarginsF m = margins();
    // Margins of 5 on each side turn a 100 by 40 widget into a 90 by 30 inner rectangle at (5, 5).
    const QRectF inner(m.left(), m.top(), size.width() - m.left() - m.right(), size.height() - m.top() - m.bottom());
    *imageRect = QRectF();
    *captionRect = QRectF();
    // Unframed buttons ignore the margins and the caption: the picture covers the whole widget and
    // the caption rectangle stays empty.
    if (!d->framed) {
        *imageRect = QRectF(QPointF(0, 0), size);
        return;
    }
    // Without a picture the caption takes the whole inner rectangle and the image rectangle stays
    // empty.
    if (d->image.isNull()) {
        *captionRect = inner;
        return;
    }
    // With a caption, the picture is limited to a square on the left whose side is the smaller
    // inner dimension, e.g. 30 by 30 for a 90 by 30 inner area.
    const QSizeF box =
        d->caption.isEmpty() ? inner.size() : QSizeF(qMin(inner.width(), inner.height()), inner.height());
    const QSizeF fit = NImageUtils::fitSize(d->image, box, 0, 0);
    // A negative fitted width counts as no room and gives an empty rectangle, which paint then
    // skips.
    QRectF r(QPointF(0, 0), fit.width() < 0 ? QSizeF(0, 0) : fit);
    if (d->caption.isEmpty()) {
        r.moveCenter(inner.center());
    } else {
        // For a fitted 30 by 30 picture in that example, the picture sits at (5, 5) and the
        // caption gets (39, 5, 56, 30): a 4-pixel gap, with the width clamped at zero when the
        // picture fills the row.
        r.moveTopLeft(QPointF(inner.left(), inner.top() + (inner.height() - r.height()) / 2));
        *captionRect =
            QRectF(r.right() + 4, inner.top(), qMax<qreal>(0, inner.right() - r.right() - 4), inner.height());
    }
    *imageRect = r;
}

QRectF ExtToolWidget::imageRect() const
{
    QRectF image, caption;
    layoutFor(size(), &image, &caption);
    return image;
}

QRectF ExtToolWidget::captionRect() const
{
    QRectF image, caption;
    layoutFor(size(), &image, &caption);
    return caption;
}

void ExtToolWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    QRectF imageRect, captionRect;
    layoutFor(size(), &imageRect, &captionRect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (!d->framed) {
        if (!d->image.isNull())
            painter->drawImage(imageRect, isPressed() ? NImageUtils::darkenImage(d->image) : d->image);
        painter->restore();
        return;
    }
    // Inset by one pixel so the outline is not cut at the item's edges.
    const QRectF frame(1, 1, width() - 2, height() - 2);
    painter->setPen(QColor(0, 0, 0, 100));
    // Disabled wins over checked, and checked wins over the pressed or idle gradient.
    if (!isEnabled()) {
        painter->setBrush(QColor(109, 102, 109, 200));
    } else if (isChecked()) {
        painter->setBrush(QColor(99, 92, 99, 200));
    } else {
        QLinearGradient g(0, 0, 0, height());
        const bool down = isPressed();
        g.setColorAt(0, down ? QColor(200, 200, 200, 200) : QColor(244, 244, 244, 200));
        g.setColorAt(1, down ? QColor(156, 156, 156, 200) : QColor(200, 200, 200, 200));
        painter->setBrush(g);
    }
    painter->drawRoundedRect(frame, cornerRadius(), cornerRadius());
    if (!d->image.isNull() && imageRect.width() > 0) {
        QImage shown = d->image;
        if (!isEnabled())
            shown = NImageUtils::grayImage(shown);
        else if (isPressed())
            shown = NImageUtils::darkenImage(shown);
        painter->drawImage(imageRect, shown);
    }
    if (!d->caption.isEmpty() && captionRect.width() > 0) {
        // Dark captions would vanish on the dark checked and disabled fills.
        const bool darkFill = isChecked() || !isEnabled();
        // Example: black text on a checked button is drawn white, while a light text colour is
        // kept as it is.
        painter->setPen(darkFill && d->textColor.lightness() < 128 ? QColor(Qt::white) : d->textColor);
        painter->setFont(d->font);
        const int align = d->image.isNull() ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter);
        const QFontMetricsF metrics(d->font);
        // Measures the word-wrapped caption inside captionRect; the half-pixel slack absorbs
        // rounding, so text that just fits still wraps instead of being elided.
        const QRectF needed = metrics.boundingRect(captionRect, align | Qt::TextWordWrap, d->caption);
        if (needed.width() <= captionRect.width() + 0.5 && needed.height() <= captionRect.height() + 0.5) {
            painter->drawText(captionRect, align | Qt::TextWordWrap, d->caption);
        } else {
            // A word longer than the button is cut with an ellipsis rather than clipped mid-letter.
            QString oneLine = d->caption;
            // Line breaks become spaces because the elided text is drawn as one line without word
            // wrap.
            oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
            painter->drawText(captionRect, align, metrics.elidedText(oneLine, Qt::ElideRight, captionRect.width()));
        }
    }
    painter->restore();
}

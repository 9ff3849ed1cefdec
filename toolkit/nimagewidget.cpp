/*
 * Shows an image inside the item's rectangle. Each setter stores its value and schedules a
 * repaint. imageTransform turns the fill mode and the item's current size into a translation plus
 * a scale. paint applies that transform on top of the painter's own and draws the image at the
 * origin.
 */
#include "nimagewidget.h"

#include <QPainter>

NImageWidget::NImageWidget(QGraphicsItem *parent) : NGraphicsWidget(parent) {}

void NImageWidget::setImage(const QImage &image)
{
    // Wraps a copy of the image in a new shared pointer that belongs to this widget alone.
    m_image = QSharedPointer<QImage>::create(image);
    update();
}

void NImageWidget::setImage(const QSharedPointer<QImage> &image)
{
    // Shares the caller's image object, so changes made through that pointer appear on the next
    // repaint.
    m_image = image;
    update();
}

void NImageWidget::setFillMode(FillMode mode)
{
    m_fillMode = mode;
    update();
}

void NImageWidget::setSmooth(bool smooth)
{
    m_smooth = smooth;
    update();
}

void NImageWidget::setClipImage(bool clip)
{
    m_clip = clip;
    update();
}

void NImageWidget::setFillBackground(bool fill)
{
    m_fillBackground = fill;
    update();
}

void NImageWidget::setBackground(const QBrush &brush)
{
    m_background = brush;
    update();
}

QTransform NImageWidget::imageTransform() const
{
    QTransform t;
    // With no image there is nothing to scale by, so the identity transform is returned.
    if (!m_image || m_image->isNull())
        return t;
    const qreal iw = m_image->width();
    const qreal ih = m_image->height();
    const qreal sx = width() / iw;
    const qreal sy = height() / ih;
    switch (m_fillMode) {
    case Stretch:
        t.scale(sx, sy);
        break;
    case PreserveAspectFit:
        // Fit uses the smaller scale and centres along the other axis. Example: item 200x100 and
        // image 100x100 give sx 2, sy 1, so the transform is translate (50, 0) then scale 1.
        if (sx <= sy) {
            t.translate(0, (height() - ih * sx) / 2);
            t.scale(sx, sx);
        } else {
            t.translate((width() - iw * sy) / 2, 0);
            t.scale(sy, sy);
        }
        break;
    case PreserveAspectCrop:
        // Crop uses the larger scale so the image covers the item. The overflow is centred with a
        // negative offset and cut off only when clipping is on.
        if (sx < sy) {
            t.translate((width() - iw * sy) / 2, 0);
            t.scale(sy, sy);
        } else if (sx > sy) {
            t.translate(0, (height() - ih * sx) / 2);
            t.scale(sx, sx);
        } else {
            // With equal ratios the image already matches the item, so no offset is needed.
            t.scale(sx, sy);
        }
        break;
    }
    return t;
}

void NImageWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_fillBackground) {
        painter->setPen(Qt::NoPen);
        painter->fillRect(boundingRect(), m_background);
    }
    if (!m_image || m_image->isNull())
        return;
    // save and restore keep the render hint, clip and transform confined to the image drawing.
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, m_smooth);
    if (m_clip)
        painter->setClipRect(boundingRect(), Qt::IntersectClip);
    // Passing true combines with the painter's existing item transform instead of replacing it.
    painter->setTransform(imageTransform(), true);
    painter->drawImage(QPointF(0, 0), *m_image);
    painter->restore();
}

#include "camerapicture.h"

#include <QPainter>

#include <cstdlib>

namespace {

// A frame within this many pixels of the size it covers is drawn unscaled and centred: the stream player already
// converts to the drawn size, and only rounding separates the two.
constexpr int kNearEnough = 2;

bool nearEnough(const QSize &a, const QSize &b)
{
    return std::abs(a.width() - b.width()) <= kNearEnough && std::abs(a.height() - b.height()) <= kNearEnough;
}

} // namespace

CameraPicture::CameraPicture(QGraphicsItem *parent) : NImageWidget(parent) {}

const QImage &CameraPicture::scaledFor(const QImage &source, const QSize &size)
{
    if (nearEnough(source.size(), size))
        return source;
    if (m_scaledKey == source.cacheKey() && m_scaled.size() == size)
        return m_scaled;
    if (!smooth()) {
        m_scaled = source.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    } else if (size.width() * 2 >= source.width() && size.height() * 2 >= source.height()) {
        // What is left after the decoder's own scaling is at most a halving: bilinear filtering shows no aliasing
        // there, at a third of the cost of the area-averaging QImage::scaled.
        // The previous frame's buffer is reused: nothing else holds it, and every pixel is drawn again.
        const QImage::Format format =
            source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
        if (m_scaled.size() != size || m_scaled.format() != format)
            m_scaled = QImage(size, format);
        if (source.hasAlphaChannel())
            m_scaled.fill(Qt::transparent);
        // A frame that shrinks by less than a tenth (a full-size tile in a slightly scaled window) is sampled
        // nearest: that drops at most one row or column in ten, which a moving picture does not show, for a
        // fraction of the filter's cost on the largest frames there are.
        const bool slight = size.width() <= source.width() && size.height() <= source.height() &&
                            size.width() * 10 >= source.width() * 9 && size.height() * 10 >= source.height() * 9;
        QPainter painter(&m_scaled);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, !slight);
        painter.drawImage(QRect(QPoint(0, 0), size), source);
    } else {
        m_scaled = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    m_scaledKey = source.cacheKey();
    ++m_scaledFrames;
    return m_scaled;
}

void CameraPicture::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    const QSharedPointer<QImage> source = image();
    const QTransform device = painter->deviceTransform();
    // A rotated or sheared view has no 1:1 pixel grid to copy into: the painter transforms the frame then.
    if (!source || source->isNull() || device.type() > QTransform::TxScale || clipImage()
        || !painter->worldTransform().isInvertible()) {
        m_scaled = QImage();
        m_scaledKey = 0;
        NImageWidget::paint(painter, option, widget);
        return;
    }
    if (fillBackground()) {
        painter->setPen(Qt::NoPen);
        painter->fillRect(boundingRect(), background());
    }
    const QRectF area = device.mapRect(imageTransform().mapRect(QRectF(source->rect())));
    const QRect target(qRound(area.left()), qRound(area.top()), qRound(area.width()), qRound(area.height()));
    if (target.isEmpty())
        return;
    const QImage &shown = scaledFor(*source, target.size());
    m_drawnRect = QRect(target.topLeft() + QPoint((target.width() - shown.width()) / 2,
                                                  (target.height() - shown.height()) / 2),
                        shown.size());
    painter->save();
    // Logical coordinates become device pixels: the device transform is world transform times a base (the
    // redirection into a backing store, the screen's pixel ratio) that stays as it is.
    const QTransform base = painter->worldTransform().inverted() * device;
    painter->setWorldTransform(QTransform::fromTranslate(m_drawnRect.x(), m_drawnRect.y()) * base.inverted());
    painter->drawImage(QPoint(0, 0), shown);
    painter->restore();
}

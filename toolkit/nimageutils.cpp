/*
 * Image and colour helpers with no state of their own. darkenImage and grayImage copy the input to
 * ARGB32 and rewrite each pixel's colour channels in place, keeping alpha. lightColor brightens a
 * colour, while fitSize and the two percent converters do plain geometry. loadImage asks the
 * shared image cache for a name first and then for a fallback name.
 */
#include "nimageutils.h"

#include "nimagecache.h"

#include "toolkitlogging.h"

#include <algorithm>

namespace NImageUtils {

namespace {

// The per-pixel helpers work on premultiplied-free ARGB32 so that halving and greying keep the alpha channel exact.
QImage argbCopy(const QImage &image)
{
    // The later non-const scanLine calls detach this result, so the caller's image keeps its
    // pixels.
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QImage darkenImage(const QImage &image)
{
    if (image.isNull())
        return QImage();
    QImage out = argbCopy(image);
    for (int y = 0; y < out.height(); ++y) {
        // An ARGB32 scan line holds one 32-bit QRgb per pixel, so it can be indexed directly by x.
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            // A right shift by one halves each channel, for example 200 becomes 100 and 255
            // becomes 127.
            line[x] = qRgba(qRed(p) >> 1, qGreen(p) >> 1, qBlue(p) >> 1, qAlpha(p));
        }
    }
    return out;
}

QImage grayImage(const QImage &image)
{
    if (image.isNull())
        return QImage();
    QImage out = argbCopy(image);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            // The weights sum to 32, so the shift divides by 32. White gives (11+16+5)*255 >> 5 =
            // 255, so g stays in 0..255.
            const int g = (11 * qRed(p) + 16 * qGreen(p) + 5 * qBlue(p)) >> 5;
            line[x] = qRgba(g, g, g, qAlpha(p));
        }
    }
    return out;
}

QColor lightColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    // Example: (200, 50, 0) becomes (255, 150, 100), and any input alpha is replaced by 255.
    return QColor(std::min(rgb.red() + 100, 255), std::min(rgb.green() + 100, 255), std::min(rgb.blue() + 100, 255),
                  255);
}

QSizeF fitSize(const QImage &image, const QSizeF &box, qreal marginW, qreal marginH)
{
    if (image.isNull())
        return QSizeF(-1, -1);
    const qreal availW = box.width() - marginW;
    const qreal availH = box.height() - marginH;
    // A box no larger than its margins has no room: an empty size rather than a division by zero or a flip.
    if (availW <= 0 || availH <= 0)
        return QSizeF(0, 0);
    // The larger ratio is used so both sides fit. A 200x100 image in 100x100 gives factor 2 and
    // 100x50, while 50x25 gives factor 0.5 and scales up to 100x50.
    const qreal factor = std::max(image.width() / availW, image.height() / availH);
    return QSizeF(std::max<qreal>(image.width() / factor, 0), std::max<qreal>(image.height() / factor, 0));
}

QPointF percentToPoint(qreal px, qreal py, qreal width, qreal height)
{
    // Example: px 50 of width 200 gives x 100.
    return QPointF(px / 100.0 * width, py / 100.0 * height);
}

QPointF pointToPercent(qreal x, qreal y, qreal width, qreal height)
{
    // A zero extent yields 0 for that axis instead of a division by zero.
    return QPointF(width != 0 ? x / width * 100.0 : 0, height != 0 ? y / height * 100.0 : 0);
}

QImage loadImage(const QString &name, const QString &fallbackName)
{
    // An empty name skips the cache, and a null result falls through to the fallback.
    if (!name.isEmpty()) {
        const QImage image = NImageCache::instance().image(name);
        if (!image.isNull())
            return image;
    }
    // A fallback equal to the name is not looked up a second time.
    if (!fallbackName.isEmpty() && fallbackName != name)
        return NImageCache::instance().image(fallbackName);
    return QImage();
}

} // namespace NImageUtils

#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>

// Pixel and geometry helpers shared by the toolkit and the control widgets: the pressed and disabled looks of
// icons, gradient end colours, fitting images into boxes and percent placement. Pure functions, any thread.
namespace NImageUtils {

// Every pixel's red, green and blue halved, alpha kept (the pressed look).
QImage darkenImage(const QImage &image);
// Every pixel grey g = (11 R + 16 G + 5 B) >> 5, alpha kept (the disabled look).
QImage grayImage(const QImage &image);
// Red, green and blue each raised by 100 and clamped, alpha 255 (the lighter end of gradients).
QColor lightColor(const QColor &color);
// Size of the image scaled (up or down) to fit the box less the margins, aspect kept; (-1, -1) for a null image.
QSizeF fitSize(const QImage &image, const QSizeF &box, qreal marginW, qreal marginH);
QPointF percentToPoint(qreal px, qreal py, qreal width, qreal height);
QPointF pointToPercent(qreal x, qreal y, qreal width, qreal height);

// Loads an image by resource or file name. A missing or unreadable image yields the fallback name's image when
// one is given and readable, else a null image; callers treat null as "nothing to draw".
QImage loadImage(const QString &name, const QString &fallbackName = QString());

} // namespace NImageUtils

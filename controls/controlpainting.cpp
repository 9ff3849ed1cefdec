/*
 * Paints the shared panel backdrop: the given background image scaled over the widget, or else, if
 * showRound asks for it, a rounded gradient panel.
 */
#include "controlpainting.h"

#include <QLinearGradient>
#include <QPainter>

namespace ControlPainting {

void paintPanel(QPainter *painter, const QSizeF &size, const QImage &background, bool showRound)
{
    if (!background.isNull()) {
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter->drawImage(QRectF(QPointF(0, 0), size), background);
        painter->restore();
        return;
    }
    // The panel rectangle is inset by 1 px on each side, so sizes below 3 px leave nothing to
    // draw.
    if (!showRound || size.width() < 3 || size.height() < 3)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, QColor(255, 255, 255, 200));
    gradient.setColorAt(1, QColor(150, 150, 150, 200));
    painter->setPen(QColor(0, 0, 0, 100));
    painter->setBrush(gradient);
    // The width and height are truncated to whole numbers; for example, a width of 100.6 gives a
    // rectangle 98 wide.
    painter->drawRoundedRect(QRectF(1, 1, int(size.width() - 2), int(size.height() - 2)), 10, 10);
    painter->restore();
}

} // namespace ControlPainting

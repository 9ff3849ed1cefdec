#pragma once

// The live picture of a camera tile. A frame is scaled to the device pixels it covers once, at its first paint, and
// every later paint of that frame is a plain 1:1 copy: a smooth scale per paint would cost as much as decoding the
// frame again. A new frame or a new drawn size invalidates the scaled copy. GUI thread only.

#include "nimagewidget.h"

#include <QImage>
#include <QRect>

class CameraPicture : public NImageWidget
{
    Q_OBJECT

public:
    explicit CameraPicture(QGraphicsItem *parent = nullptr);

    // Frames scaled for painting since construction: one per frame and drawn size, however often it is painted.
    int scaledFrames() const { return m_scaledFrames; }
    // Where the picture was last drawn, in device pixels.
    QRect drawnRect() const { return m_drawnRect; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    const QImage &scaledFor(const QImage &source, const QSize &size);

    QImage m_scaled;
    qint64 m_scaledKey = 0;
    QRect m_drawnRect;
    int m_scaledFrames = 0;
};

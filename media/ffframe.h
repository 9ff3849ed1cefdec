#pragma once

// A decoded frame of the stream player, handed from its worker thread to the GUI thread by shared pointer; the
// picture inside is shared, never copied on the way.

#include <QImage>
#include <QMetaType>
#include <QSharedPointer>

class FFFrame
{
public:
    virtual ~FFFrame() = default;
    virtual int type() const { return 2; }

    double pts = 0;      // presentation time, seconds
    double duration = 0; // stream duration, seconds
    double delay = 0;    // frame delay, milliseconds
};

class FFVideoFrame : public FFFrame
{
public:
    int type() const override { return 1; }

    QSharedPointer<QImage> image; // Format_RGB32, at the size the tile draws it
    int width = 0;                // the picture as the stream codes it
    int height = 0;
    double frameRate = 0;
};

using FFVideoFramePtr = QSharedPointer<FFVideoFrame>;
Q_DECLARE_METATYPE(FFVideoFramePtr)

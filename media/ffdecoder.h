#pragma once

// Decodes the best video stream of one opened FFmpeg input into RGB pictures, scaled in the same pass to the size
// they are drawn at. Lives on the stream player's worker thread.

#include "ffframe.h"

#include <QList>
#include <QObject>
#include <QSize>

#include <memory>

struct AVFormatContext;
struct AVPacket;
class FFDecoderPrivate;

class FFDecoder : public QObject
{
    Q_OBJECT

public:
    explicit FFDecoder(AVFormatContext *input);
    ~FFDecoder() override;

    // False without a video stream, without a decoder for it, or when the codec cannot be opened.
    bool isUsable() const;
    int videoStreamIndex() const;
    int audioStreamIndex() const;
    double timeBase() const;
    double frameRate() const;
    double duration() const;

    // Pictures are scaled to fit this size (aspect kept) when the stream is larger; empty keeps the coded size.
    void setOutputBound(const QSize &bound);

    // Decodes one packet; the pictures it completed, oldest first. Packets of other streams give none.
    QList<FFVideoFramePtr> decode(const AVPacket *packet);

private:
    const std::unique_ptr<FFDecoderPrivate> d;
};

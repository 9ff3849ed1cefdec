/*
 * Decodes the video of an opened input. The constructor picks the best video stream, opens a
 * low-delay decoder for it, and derives the time base, frame rate and duration; for audio it
 * records only the best stream's index. decode sends one packet and drains every finished frame.
 * Each frame is scaled with a cached swscale context into an RGB32 picture that fits the bound
 * from setOutputBound, and is wrapped with its timing. The codec context, the scaler and the
 * single reused AVFrame are owned through deleters.
 */
#include "ffdecoder.h"

#include "medialogging.h"

#include <cfloat>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace {

struct CodecContextDeleter
{
    // The free functions take the pointer's address and null it, so the deleter passes the address
    // of its own copy.
    void operator()(AVCodecContext *c) const { avcodec_free_context(&c); }
};
struct FrameDeleter
{
    void operator()(AVFrame *f) const { av_frame_free(&f); }
};
struct ScalerDeleter
{
    void operator()(SwsContext *s) const { sws_freeContext(s); }
};

double toDouble(AVRational r)
{
    // A zero denominator gives 0 instead of a division by zero.
    return r.den ? double(r.num) / double(r.den) : 0.0;
}

// The largest size of the source's aspect that fits into bound; the source itself when it is smaller.
QSize fitted(const QSize &source, const QSize &bound)
{
    // Example: a 1920x1080 source in a 640x480 bound gives 640x360. A 320x240 source in the same
    // bound is returned unchanged, so pictures are never enlarged. An invalid or empty bound keeps
    // the source size.
    if (!bound.isValid() || bound.isEmpty() || (source.width() <= bound.width() && source.height() <= bound.height()))
        return source;
    QSize size = source.scaled(bound, Qt::KeepAspectRatio);
    // Keeps at least 2x2. Example: 4000x2 in 100x100 scales to 100x0 and becomes 100x2, so the
    // scaler is never asked for a zero size.
    return size.expandedTo(QSize(2, 2));
}

} // namespace

class FFDecoderPrivate
{
public:
    std::unique_ptr<AVCodecContext, CodecContextDeleter> video;
    std::unique_ptr<AVCodecContext, CodecContextDeleter> audio; // found, never opened: audio is not played
    std::unique_ptr<SwsContext, ScalerDeleter> scaler;
    std::unique_ptr<AVFrame, FrameDeleter> frame;
    int videoIndex = -1;
    int audioIndex = -1;
    double timeBase = 0;
    double frameRate = 0;
    double duration = 0;
    QSize bound;
};

FFDecoder::FFDecoder(AVFormatContext *input) : d(new FFDecoderPrivate)
{
    // The input duration is in AV_TIME_BASE units: 90,000,000 gives 90 s. A live stream with no
    // known duration gets FLT_MAX.
    d->duration = input && input->duration > 0 ? double(input->duration) / AV_TIME_BASE : double(FLT_MAX);
    if (!input)
        return;
    const AVCodec *codec = nullptr;
    // Also returns the decoder for the stream; a negative index means there is no video stream.
    const int index = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (index >= 0 && codec) {
        AVStream *stream = input->streams[index];
        std::unique_ptr<AVCodecContext, CodecContextDeleter> context(avcodec_alloc_context3(codec));
        if (context && avcodec_parameters_to_context(context.get(), stream->codecpar) >= 0) {
            // A live camera wants its newest picture now: no frame-threading queue, no reordering delay.
            context->flags |= AV_CODEC_FLAG_LOW_DELAY;
            context->thread_type = FF_THREAD_SLICE;
            context->thread_count = 2;
            // Lets the decoder read packet timestamps in the stream's own units.
            context->pkt_timebase = stream->time_base;
            if (avcodec_open2(context.get(), codec, nullptr) >= 0) {
                // Only a codec that opens is kept. Otherwise video stays null and isUsable is
                // false, though the timing is still derived below.
                d->video = std::move(context);
                d->videoIndex = index;
                d->frame.reset(av_frame_alloc());
            }
        }
        // The stream's time base comes first, then the codec's, else 0. Example: 1/90000 gives
        // timeBase ≈ 0.0000111 s.
        const AVRational tb = (stream->time_base.num && stream->time_base.den) ? stream->time_base
                                                                                : (d->video ? d->video->time_base
                                                                                            : AVRational{0, 1});
        d->timeBase = toDouble(tb);
        // avg_frame_rate is used, or else 1/timeBase; r_frame_rate overrides both whenever it is
        // fully set. Example: avg 25/1 with r 30/1 gives 30.
        d->frameRate = stream->avg_frame_rate.num ? toDouble(stream->avg_frame_rate)
                                                  : (d->timeBase > 0 ? 1.0 / d->timeBase : 0.0);
        if (stream->r_frame_rate.num && stream->r_frame_rate.den)
            d->frameRate = toDouble(stream->r_frame_rate);
    }
    const AVCodec *audioCodec = nullptr;
    d->audioIndex = av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, &audioCodec, 0);
    // Any negative error code becomes -1.
    if (d->audioIndex < 0)
        d->audioIndex = -1;
}

FFDecoder::~FFDecoder() = default;

bool FFDecoder::isUsable() const { return d->video && d->frame; }
int FFDecoder::videoStreamIndex() const { return d->videoIndex; }
int FFDecoder::audioStreamIndex() const { return d->audioIndex; }
double FFDecoder::timeBase() const { return d->timeBase; }
double FFDecoder::frameRate() const { return d->frameRate; }
double FFDecoder::duration() const { return d->duration; }
void FFDecoder::setOutputBound(const QSize &bound) { d->bound = bound; }

QList<FFVideoFramePtr> FFDecoder::decode(const AVPacket *packet)
{
    QList<FFVideoFramePtr> out;
    if (!isUsable() || !packet || packet->stream_index != d->videoIndex)
        return out;
    // A packet the decoder refuses gives no pictures on this call.
    if (avcodec_send_packet(d->video.get(), packet) < 0)
        return out;
    AVFrame *frame = d->frame.get();
    // Drains every frame this packet completed; the one AVFrame is reused and unreferenced each
    // round.
    while (avcodec_receive_frame(d->video.get(), frame) >= 0) {
        // The size and format come from each picture, not from the stream's header: a reconfigured camera, or
        // coded 1088 lines against 1080 shown, must never make the scaler read or write outside a buffer.
        const QSize source(frame->width, frame->height);
        if (source.width() <= 0 || source.height() <= 0 || frame->format < 0) {
            av_frame_unref(frame);
            continue;
        }
        const QSize size = fitted(source, d->bound);
        // The old context is released into sws_getCachedContext, which reuses it when sizes and
        // formats match and otherwise frees it and makes a new one; reset then takes ownership of
        // the result.
        d->scaler.reset(sws_getCachedContext(d->scaler.release(), source.width(), source.height(),
                                             AVPixelFormat(frame->format), size.width(), size.height(),
                                             AV_PIX_FMT_RGB32, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr));
        auto image = QSharedPointer<QImage>::create(size, QImage::Format_RGB32);
        if (!d->scaler || image->isNull()) {
            av_frame_unref(frame);
            continue;
        }
        // Scaled straight into the picture's own rows; QImage rows are 32-bit aligned, as swscale wants.
        uint8_t *dst[4] = {image->bits(), nullptr, nullptr, nullptr};
        int dstStride[4] = {int(image->bytesPerLine()), 0, 0, 0};
        // All source rows, from 0 to the frame's height, are scaled in one call.
        sws_scale(d->scaler.get(), frame->data, frame->linesize, 0, source.height(), dst, dstStride);

        auto video = FFVideoFramePtr::create();
        video->image = image;
        video->width = source.width();
        video->height = source.height();
        video->frameRate = d->frameRate;
        video->duration = d->duration;
        const int64_t ts = frame->best_effort_timestamp;
        // Example: ts 180000 with a time base of 1/90000 gives pts 2.0 s; no timestamp gives 0.
        video->pts = ts == AV_NOPTS_VALUE ? 0.0 : double(ts) * d->timeBase;
        const int ticks = d->video->ticks_per_frame > 0 ? d->video->ticks_per_frame : 1;
        // Example: timeBase 0.04 with one tick gives 40 ms; with repeat_pict 1 it gives 60 ms.
        video->delay = d->timeBase * ticks * (1.0 + 0.5 * frame->repeat_pict) * 1000.0;
        out.append(video);
        av_frame_unref(frame);
    }
    return out;
}

// Any bytes as one JPEG frame of a camera stream, decoded for a drawn size taken from the first two bytes (or at
// full size). The decoder must return a frame no larger than it allows, in the format the tile paints, or refuse
// it with a reason; libjpeg's own failures must come back as a refusal, never end the process.

#include "jpegdecoder.h"

#include "quietlogging.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    quietLogging();
    if (size < 2)
        return 0;
    const QSize box = data[0] == 0 ? QSize() : QSize(data[0] * 4, data[1] * 4 + 1);
    const QByteArray frame = QByteArray::fromRawData(reinterpret_cast<const char *>(data + 2), int(size - 2));
    JpegDecoder::Result result = JpegDecoder::Decoded;
    const QImage image = JpegDecoder::decode(frame, box, &result);
    if (image.isNull() != (result != JpegDecoder::Decoded))
        std::abort();
    if (!image.isNull()) {
        if (image.format() != QImage::Format_RGB32 || image.width() > JpegDecoder::MaxSide
            || image.height() > JpegDecoder::MaxSide)
            std::abort();
        // Every row was written: reading the last one must stay inside the picture.
        volatile uchar last = image.constScanLine(image.height() - 1)[image.bytesPerLine() - 1];
        (void)last;
    }
    return 0;
}

// Any bytes as an MJPEG camera's HTTP answer: the first line is taken as the Content-Type header, the rest as the
// multipart body, fed once whole and once in pieces whose sizes come from the input. Both feeds must give the same
// frames, no frame may exceed the bound, and the parser may not hold more than a frame and a line between chunks.

#include "mjpegparser.h"

#include "quietlogging.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    quietLogging();
    if (size < 2)
        return 0;
    const int step = 1 + (data[0] % 61);
    const QByteArray input(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const int nl = input.indexOf('\n');
    const QByteArray contentType = nl < 0 ? input : input.left(nl);
    const QByteArray body = nl < 0 ? QByteArray() : input.mid(nl + 1);

    QByteArray delimiter = MjpegParser::boundaryFromContentType(contentType);
    if (!delimiter.isEmpty() && !delimiter.startsWith("--"))
        std::abort();
    if (delimiter.isEmpty())
        delimiter = QByteArrayLiteral("--b");

    MjpegParser whole(delimiter);
    const QList<QByteArray> expected = whole.feed(body);

    MjpegParser pieces(delimiter);
    QList<QByteArray> frames;
    for (int at = 0; at < body.size(); at += step) {
        frames += pieces.feed(body.mid(at, step));
        if (pieces.bufferedBytes() > MjpegParser::MaxFrameSize + MjpegParser::MaxHeaderLine + step)
            std::abort();
    }
    if (frames != expected)
        std::abort();
    for (const QByteArray &frame : frames) {
        if (frame.isEmpty() || frame.size() > MjpegParser::MaxFrameSize)
            std::abort();
    }
    return 0;
}

#pragma once

// Decodes one JPEG frame of a camera stream with libjpeg-turbo, straight into the pixels of a QImage (RGB32), at the
// smallest of the decoder's fast scales (8/8, 4/8, 2/8, 1/8) that still covers the size the frame is drawn at.
// A frame the library finds damaged (cut short, bad entropy data, a broken header) is refused as a whole: a camera
// picture half grey for one frame is worse than the previous picture kept for 40 ms. Reentrant; no shared state.

#include <QByteArray>
#include <QImage>
#include <QSize>

class JpegDecoder
{
public:
    enum Result
    {
        Decoded,
        // The bytes are no JPEG image, or the library stopped on an error in them.
        Damaged,
        // Picture data lost: the frame was cut short or its entropy data is corrupt.
        Incomplete,
        // Wider or higher than MaxSide, or more scans than MaxScans: more than any tile can use.
        TooLarge,
        // A colour space the decoder does not convert to RGB (CMYK, YCCK).
        Unsupported
    };

    // A side longer than this is refused before any pixel is decoded (an 8192x8192 frame at 1/8 is still 1024 wide).
    static constexpr int MaxSide = 8192;
    // Progressive frames with more scans than this are refused: each scan costs a pass over the whole frame.
    static constexpr int MaxScans = 64;

    // The frame at the smallest fast scale whose size covers the picture fitted (aspect kept) into `box`; an empty
    // box decodes at full size. A null image when the frame is refused; `result` says why.
    // `recycled`, when given, is the picture of an earlier frame: if nothing else shares it and it has the right
    // size, the frame is decoded into its pixels (and it is left null), which spares a new allocation per frame
    // and the page faults of touching fresh memory.
    static QImage decode(const QByteArray &jpeg, const QSize &box, Result *result = nullptr,
                         QImage *recycled = nullptr);

    // The scale, in eighths (8, 4, 2 or 1), a frame of `full` pixels is decoded at for `box`. The other M/8 scales
    // of libjpeg-turbo run plain C inverse DCTs: on 720p frames 6/8 costs 2.2 times the full-size decode, 3/8 more
    // than 4/8, so the last step to the drawn size is left to the tile's one filtered scale per frame.
    static int scaleFor(const QSize &full, const QSize &box);
    // The size libjpeg gives a frame of `full` pixels at `eighths`/8 (rounded up).
    static QSize scaledSize(const QSize &full, int eighths);
};

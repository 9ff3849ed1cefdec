#include "jpegdecoder.h"

#include <QtGlobal>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <utility>

extern "C" {
#include <jpeglib.h>
// After jpeglib.h: which messages exist depends on its configuration.
#include <jerror.h>
}

namespace {

// libjpeg's default error handler ends the process; this one jumps back into the decoder, which then frees
// everything libjpeg allocated and refuses the frame.
struct ErrorManager
{
    jpeg_error_mgr pub; // first member: libjpeg hands back a pointer to it
    jmp_buf jump;
    JpegDecoder::Result result;
};

ErrorManager *errorManager(j_common_ptr cinfo)
{
    return reinterpret_cast<ErrorManager *>(cinfo->err);
}

void errorExit(j_common_ptr cinfo)
{
    ErrorManager *err = errorManager(cinfo);
    if (err->result == JpegDecoder::Decoded) {
        // Past the memory bound (only the coefficient buffer of a multi-scan frame can be): too large, not damaged.
        const int code = cinfo->err->msg_code;
        err->result = code == JERR_NO_BACKING_STORE || code == JERR_OUT_OF_MEMORY ? JpegDecoder::TooLarge
                                                                                : JpegDecoder::Damaged;
    }
    longjmp(err->jump, 1);
}

void emitMessage(j_common_ptr cinfo, int level)
{
    ErrorManager *err = errorManager(cinfo);
    if (level < 0) {
        switch (cinfo->err->msg_code) {
        case JWRN_HIT_MARKER:     // entropy data ran out before the last block (a frame cut short)
        case JWRN_HUFF_BAD_CODE:  // corrupt entropy data
        case JWRN_ARITH_BAD_CODE:
        case JWRN_MUST_RESYNC:    // a restart marker lost: a band of the picture is missing
        case JWRN_NOT_SEQUENTIAL:
        case JWRN_BOGUS_PROGRESSION:
            // Stop at once: the frame is refused anyway, and the rest of a damaged frame is not worth decoding.
            err->result = JpegDecoder::Incomplete;
            longjmp(err->jump, 1);
        default:
            // Premature end of the bytes (also a frame that only lacks its end marker: libjpeg supplies it, and
            // a real loss of picture data shows as JWRN_HIT_MARKER), bytes between markers, unknown JFIF or Adobe
            // versions: the picture is whole.
            break;
        }
        return;
    }
    // Trace messages come with every marker: the only place to stop a progressive frame of endless scans early.
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > JpegDecoder::MaxScans) {
        err->result = JpegDecoder::TooLarge;
        longjmp(err->jump, 1);
    }
}

void outputMessage(j_common_ptr)
{
    // Nothing on stderr: a camera that sends damaged frames would fill the log at its frame rate.
}

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr J_COLOR_SPACE kRgb32 = JCS_EXT_BGRA; // B, G, R, 0xff in memory: 0xffRRGGBB as a 32-bit word
#else
constexpr J_COLOR_SPACE kRgb32 = JCS_EXT_ARGB;
#endif

struct Job
{
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    const unsigned char *data;
    unsigned long size;
    QSize box;
};

// The two steps below call setjmp, and libjpeg leaves them by longjmp on an error: they hold no object with a
// destructor, and everything they change lives in the Job, outside their own frames.

bool readHeader(Job *job)
{
    if (setjmp(job->err.jump))
        return false;
    jpeg_create_decompress(&job->cinfo);
    // A second fence beside MaxSide: the coefficient buffer of a progressive frame is the only large allocation.
    job->cinfo.mem->max_memory_to_use = 96L * 1024 * 1024;
    jpeg_mem_src(&job->cinfo, job->data, job->size);
    jpeg_read_header(&job->cinfo, TRUE);
    jpeg_decompress_struct &c = job->cinfo;
    if (c.image_width == 0 || c.image_height == 0)
        return false;
    if (c.image_width > JDIMENSION(JpegDecoder::MaxSide) || c.image_height > JDIMENSION(JpegDecoder::MaxSide)) {
        job->err.result = JpegDecoder::TooLarge;
        return false;
    }
    if (c.jpeg_color_space != JCS_GRAYSCALE && c.jpeg_color_space != JCS_YCbCr && c.jpeg_color_space != JCS_RGB) {
        job->err.result = JpegDecoder::Unsupported;
        return false;
    }
    c.scale_num = unsigned(JpegDecoder::scaleFor(QSize(int(c.image_width), int(c.image_height)), job->box));
    c.scale_denom = 8;
    // The accurate integer DCT costs under a tenth more than the fast one here (SIMD for both). Plain chroma
    // upsampling lets libjpeg merge it with the colour conversion: a sixth less time at full size, a difference
    // only on sharp colour edges, and none below full size, where the chroma is scaled in the inverse DCT.
    c.dct_method = JDCT_ISLOW;
    c.do_fancy_upsampling = FALSE;
    c.out_color_space = kRgb32;
    jpeg_calc_output_dimensions(&c);
    return true;
}

bool readPixels(Job *job, unsigned char *bits, qsizetype bytesPerLine)
{
    if (setjmp(job->err.jump))
        return false;
    jpeg_decompress_struct &c = job->cinfo;
    jpeg_start_decompress(&c);
    JSAMPROW rows[16];
    while (c.output_scanline < c.output_height) {
        const JDIMENSION first = c.output_scanline;
        const JDIMENSION count = qMin<JDIMENSION>(16, c.output_height - first);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = bits + qsizetype(first + i) * bytesPerLine;
        if (jpeg_read_scanlines(&c, rows, count) == 0)
            return false; // no progress: the source has nothing more to give
    }
    jpeg_finish_decompress(&c);
    return true;
}

} // namespace

QSize JpegDecoder::scaledSize(const QSize &full, int eighths)
{
    return QSize((full.width() * eighths + 7) / 8, (full.height() * eighths + 7) / 8);
}

int JpegDecoder::scaleFor(const QSize &full, const QSize &box)
{
    if (full.isEmpty() || !box.isValid() || box.isEmpty())
        return 8;
    const QSize drawn = full.scaled(box, Qt::KeepAspectRatio);
    for (int eighths : {1, 2, 4}) {
        const QSize out = scaledSize(full, eighths);
        if (out.width() >= drawn.width() && out.height() >= drawn.height())
            return eighths;
    }
    return 8;
}

QImage JpegDecoder::decode(const QByteArray &jpeg, const QSize &box, Result *result, QImage *recycled)
{
    Job job;
    std::memset(&job.cinfo, 0, sizeof job.cinfo);
    job.cinfo.err = jpeg_std_error(&job.err.pub);
    job.err.pub.error_exit = errorExit;
    job.err.pub.emit_message = emitMessage;
    job.err.pub.output_message = outputMessage;
    job.err.result = Decoded;
    job.data = reinterpret_cast<const unsigned char *>(jpeg.constData());
    job.size = static_cast<unsigned long>(jpeg.size());
    job.box = box;

    QImage image;
    bool ok = jpeg.size() > 2 && readHeader(&job);
    if (ok) {
        const QSize size(int(job.cinfo.output_width), int(job.cinfo.output_height));
        if (recycled && recycled->size() == size && recycled->format() == QImage::Format_RGB32
            && recycled->isDetached())
            image = std::move(*recycled);
        else
            image = QImage(size, QImage::Format_RGB32);
        ok = !image.isNull() && readPixels(&job, image.bits(), image.bytesPerLine());
    }
    jpeg_destroy_decompress(&job.cinfo);
    if (!ok && job.err.result == Decoded)
        job.err.result = Damaged;
    if (result)
        *result = job.err.result;
    return ok ? image : QImage();
}

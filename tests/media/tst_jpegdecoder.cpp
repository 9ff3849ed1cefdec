/*
 * Tests JpegDecoder's decode, scaleFor and scaledSize against JPEGs that Qt's own writer encodes
 * in memory from a drawn test scene. The helpers draw the scene, encode it (baseline or
 * progressive, colour or grey), find marker segments so header fields can be patched in place, and
 * measure per-channel difference against Qt's reference decode. Data-driven slots check four
 * things: which scale is chosen for a drawn box, which Result each kind of broken input gets, that
 * frames with loose ends still decode, and when an earlier QImage's pixel buffer is written into
 * rather than a new one made.
 */
#include "jpegdecoder.h"

#include <QBuffer>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QtTest>

#include <cstdlib>

// Registers Result with the meta-type system, which QTest::addColumn<JpegDecoder::Result> and
// QFETCH in damagedFrameIsRefused need.
Q_DECLARE_METATYPE(JpegDecoder::Result)

namespace {

// A camera-like picture: smooth gradients, saturated colour bars with sharp edges and large text.
QImage scene(const QSize &size)
{
    // The image starts uninitialised; the gradient fill over the whole rect paints every pixel
    // before the bars and text go on top.
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(200, 120, 40));
    g.setColorAt(1, QColor(30, 60, 150));
    p.fillRect(image.rect(), g);
    const QColor bars[] = {Qt::white, Qt::yellow, Qt::cyan, Qt::green, Qt::magenta, Qt::red, Qt::blue};
    // Each bar is width / 7 wide plus one pixel so integer rounding leaves no unpainted column: at
    // 1280 wide, bar 1 starts at 182 and spans 183 pixels, so it ends at 364 and bar 2 starts at
    // 365.
    for (int i = 0; i < 7; ++i)
        p.fillRect(i * size.width() / 7, size.height() / 4, size.width() / 7 + 1, size.height() / 3, bars[i]);
    QFont font(QStringLiteral("Liberation Sans"));
    // A sixth of the height, but never under 10 pixels so tiny frames still carry text: 720 high
    // gives 120 pixels.
    font.setPixelSize(qMax(10, size.height() / 6));
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Cam 42"));
    return image;
}

// Writes the image as JPEG into a byte array through a QBuffer, at quality 85 unless asked
// otherwise.
QByteArray encode(const QImage &image, bool progressive = false, int quality = 85)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    // A progressive write produces an SOF2 frame header (marker 0xc2), which
    // damagedFrameIsRefused_data searches for instead of SOF0.
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

QByteArray jpegOf(const QSize &size, bool grey = false, bool progressive = false)
{
    const QImage image = scene(size);
    // Grey pictures are converted to Grayscale8 before encoding, so the JPEG carries a single
    // component.
    return encode(grey ? image.convertToFormat(QImage::Format_Grayscale8) : image, progressive);
}

// Offset of the first byte after the marker 0xff `code`, or -1.
int afterMarker(const QByteArray &jpeg, uchar code)
{
    // Starts at 2 to skip the start marker, stops one byte early so jpeg[i + 1] stays in range,
    // and returns the first plain byte match. The result is the offset of the segment's two-byte
    // length field.
    for (int i = 2; i + 1 < jpeg.size(); ++i) {
        if (uchar(jpeg[i]) == 0xff && uchar(jpeg[i + 1]) == code)
            return i + 2;
    }
    return -1;
}

// Result of compare, with both fields in the range 0 to 1 or 0 to 255.
struct Difference
{
    double mean = 0;     // mean absolute difference per channel
    double farShare = 0; // share of pixels with a channel off by more than 48
};

// Walks a's size and reads b's scan lines at the same positions, so b must be at least as large
// and both 32 bits per pixel. Alpha is ignored. A pixel off by (3, 0, 0) adds 3 to the sum, so on
// its own it gives mean 1. An empty a divides by zero pixels and yields NaN, which fails every "<"
// check in the tests.
Difference compare(const QImage &a, const QImage &b)
{
    Difference d;
    qint64 sum = 0;
    qint64 far = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb *la = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const QRgb *lb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int dr = std::abs(qRed(la[x]) - qRed(lb[x]));
            const int dg = std::abs(qGreen(la[x]) - qGreen(lb[x]));
            const int db = std::abs(qBlue(la[x]) - qBlue(lb[x]));
            sum += dr + dg + db;
            // A pixel counts once towards far, however many of its channels exceed 48.
            if (qMax(dr, qMax(dg, db)) > 48)
                ++far;
        }
    }
    const double pixels = double(a.width()) * a.height();
    d.mean = sum / (3 * pixels);
    d.farShare = far / pixels;
    return d;
}

} // namespace

// Qt Test slots, each _data function feeding the rows of the slot after it.
class TestJpegDecoder : public QObject
{
    Q_OBJECT

private slots:
    void frameIsDecodedAtTheFastScaleCoveringTheDrawnSize_data();
    void frameIsDecodedAtTheFastScaleCoveringTheDrawnSize();
    void damagedFrameIsRefused_data();
    void damagedFrameIsRefused();
    void wholeFrameWithLooseEndsIsDecoded_data();
    void wholeFrameWithLooseEndsIsDecoded();
    void earlierPictureIsReusedOnlyWhenNobodyElseHoldsIt();
};

// Box sizes are fitted to the source aspect first; the expected size is the smallest libjpeg scale
// step whose picture still covers the fitted box.
void TestJpegDecoder::frameIsDecodedAtTheFastScaleCoveringTheDrawnSize_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<bool>("grey");
    QTest::addColumn<bool>("progressive");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("decoded");

    // 622x350 is no power-of-two step of 720p: the half covers it, the tile scales the rest.
    QTest::newRow("720p for 622x350") << QSize(1280, 720) << false << false << QSize(622, 350) << QSize(640, 360);
    // 960x540 is 6/8, which libjpeg decodes in plain C at twice the cost of the full size: full size it is.
    QTest::newRow("720p for 960x540") << QSize(1280, 720) << false << false << QSize(960, 540) << QSize(1280, 720);
    // 1229/1280 is 0.96, covered by no step below full size that the decoder is willing to use, so
    // the full 1280x720 is expected.
    QTest::newRow("720p for a 0.96 window") << QSize(1280, 720) << false << false << QSize(1229, 692)
                                            << QSize(1280, 720);
    QTest::newRow("720p for exactly half") << QSize(1280, 720) << false << false << QSize(640, 360) << QSize(640, 360);
    // Fitted by width, 300/1280 gives 300x169; the quarter, 320x180, is the smallest step covering
    // it.
    QTest::newRow("720p for a 320x240 tile") << QSize(1280, 720) << false << false << QSize(300, 225)
                                             << QSize(320, 180);
    // Fitted by height, 80/720 gives about 142x80; the eighth, 160x90, covers it.
    QTest::newRow("720p for a thumbnail") << QSize(1280, 720) << false << false << QSize(150, 80) << QSize(160, 90);
    QTest::newRow("720p, no drawn size") << QSize(1280, 720) << false << false << QSize() << QSize(1280, 720);
    // Width decides: 700/1280 is about 0.55, above one half, so only the full size covers.
    QTest::newRow("720p in a tall box, fitted by width") << QSize(1280, 720) << false << false << QSize(700, 1000)
                                                         << QSize(1280, 720);
    // Sides that are no multiple of 8: libjpeg rounds the scaled size up, and the choice must too.
    QTest::newRow("1000x562 for a quarter") << QSize(1000, 562) << false << false << QSize(250, 141)
                                            << QSize(250, 141);
    // An eighth would be 125x71, and 126 wide is one more than that, so the quarter, 250x141, is
    // the smallest step that covers.
    QTest::newRow("1000x562 just over an eighth") << QSize(1000, 562) << false << false << QSize(126, 71)
                                                  << QSize(250, 141);
    QTest::newRow("grey 800x600 for half") << QSize(800, 600) << true << false << QSize(400, 300) << QSize(400, 300);
    QTest::newRow("progressive 720p for 622x350") << QSize(1280, 720) << false << true << QSize(622, 350)
                                                  << QSize(640, 360);
}

void TestJpegDecoder::frameIsDecodedAtTheFastScaleCoveringTheDrawnSize()
{
    QFETCH(QSize, source);
    QFETCH(bool, grey);
    QFETCH(bool, progressive);
    QFETCH(QSize, box);
    QFETCH(QSize, decoded);

    const QByteArray jpeg = jpegOf(source, grey, progressive);
    // Starts as Damaged so the comparison below proves decode wrote Decoded.
    JpegDecoder::Result result = JpegDecoder::Damaged;
    const QImage image = JpegDecoder::decode(jpeg, box, &result);
    QCOMPARE(result, JpegDecoder::Decoded);
    QCOMPARE(image.size(), decoded);
    QCOMPARE(image.format(), QImage::Format_RGB32);
    // The static size prediction must match the size decode actually produced.
    QCOMPARE(JpegDecoder::scaledSize(source, JpegDecoder::scaleFor(source, box)), decoded);

    // Against Qt's own full-size decode of the same bytes, area-averaged down to the same size.
    const QImage reference = QImage::fromData(jpeg, "JPEG")
                                 .convertToFormat(QImage::Format_RGB32)
                                 .scaled(decoded, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Allows a mean of under 2 levels per channel, and fewer than 5 pixels in 1000 with any
    // channel more than 48 off.
    const Difference d = compare(image, reference);
    QVERIFY2(d.mean < 2.0, qPrintable(QStringLiteral("mean difference %1").arg(d.mean)));
    QVERIFY2(d.farShare < 0.005, qPrintable(QStringLiteral("%1 % of the pixels far off").arg(100 * d.farShare)));
    // Every pixel opaque: RGB32 must carry 0xff in its top byte, or blending would treat the picture as holes.
    for (int y = 0; y < image.height(); y += 7) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(qAlpha(line[x]), 255);
    }
}

void TestJpegDecoder::damagedFrameIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<JpegDecoder::Result>("result");

    // sos and sof are the offsets of the length fields of the first SOS and SOF0 segments. Failing
    // the QVERIFY aborts the data function, so no row is built from bytes without those markers.
    const QByteArray good = jpegOf(QSize(640, 360));
    const int sos = afterMarker(good, 0xda);
    const int sof = afterMarker(good, 0xc0);
    QVERIFY(sos > 0 && sof > 0);

    QTest::newRow("empty") << QByteArray() << JpegDecoder::Damaged;
    QTest::newRow("start marker only") << QByteArray("\xff\xd8", 2) << JpegDecoder::Damaged;
    // Keeps the length, the precision and the first height byte of the frame header, then ends.
    QTest::newRow("cut in the header") << good.left(sof + 4) << JpegDecoder::Damaged;
    // The header is whole, but the cut falls in the entropy-coded data, so the expected result is
    // Incomplete rather than Damaged.
    QTest::newRow("cut in the middle of the picture") << good.left((sos + good.size()) / 2)
                                                      << JpegDecoder::Incomplete;
    QTest::newRow("cut just after the scan header") << good.left(sos + 20) << JpegDecoder::Incomplete;
    QByteArray early = good;
    // Overwrites two bytes at (sos + size) / 3 with an end marker, so the picture data stops early
    // while the file looks closed.
    early.replace((sos + good.size()) / 3, 2, QByteArray("\xff\xd9", 2));
    QTest::newRow("end marker inside the picture") << early << JpegDecoder::Incomplete;
    QByteArray garbage("\xff\xd8", 2);
    // Values run from 0 to 250 and never reach 0xff, so no marker follows the start marker.
    for (int i = 0; i < 4000; ++i)
        garbage += char((i * 7919 + 13) % 251);
    QTest::newRow("garbage after the start marker") << garbage << JpegDecoder::Damaged;
    // The frame header: length (2), precision (1), height (2), width (2).
    QByteArray wide = good;
    // Width is stored big-endian at offsets 5 and 6 past the length field.
    wide[sof + 5] = char(9000 >> 8);
    wide[sof + 6] = char(9000 & 0xff);
    QTest::newRow("9000 pixels wide") << wide << JpegDecoder::TooLarge;
    QByteArray high = good;
    // Height sits at offsets 3 and 4.
    high[sof + 3] = char(20000 >> 8);
    high[sof + 4] = char(20000 & 0xff);
    QTest::newRow("20000 pixels high") << high << JpegDecoder::TooLarge;
    // A progressive frame keeps every coefficient until its last scan: 8000x8000 would hold 190 MB of them.
    QByteArray progressive = jpegOf(QSize(320, 180), false, true);
    const int sof2 = afterMarker(progressive, 0xc2);
    QVERIFY(sof2 > 0);
    // Patches both the height (offset 3) and the width (offset 5) of the progressive frame header.
    for (int at : {sof2 + 3, sof2 + 5}) {
        progressive[at] = char(8000 >> 8);
        progressive[at + 1] = char(8000 & 0xff);
    }
    QTest::newRow("progressive 8000x8000") << progressive << JpegDecoder::TooLarge;
    QByteArray zero = good;
    // A zero width is refused as Damaged, not TooLarge.
    zero[sof + 5] = 0;
    zero[sof + 6] = 0;
    QTest::newRow("zero pixels wide") << zero << JpegDecoder::Damaged;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Saved as PNG, the bytes do not begin with a JPEG start marker.
    scene(QSize(64, 48)).save(&buffer, "PNG");
    QTest::newRow("a PNG image") << png << JpegDecoder::Damaged;
}

void TestJpegDecoder::damagedFrameIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(JpegDecoder::Result, result);
    // Each row is tried with no box and with a scaled box, so the refusal holds on both paths. got
    // starts as Decoded to prove decode overwrote it.
    for (const QSize &box : {QSize(), QSize(300, 170)}) {
        JpegDecoder::Result got = JpegDecoder::Decoded;
        const QImage image = JpegDecoder::decode(bytes, box, &got);
        QVERIFY(image.isNull());
        QCOMPARE(got, result);
    }
}

void TestJpegDecoder::wholeFrameWithLooseEndsIsDecoded_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray good = jpegOf(QSize(640, 360));
    // left(size - 2) below only strips the end marker if the writer ended the frame with one.
    QVERIFY(good.endsWith("\xff\xd9"));
    QTest::newRow("as written") << good;
    // Some cameras leave out the end marker; the multipart framing can leave the line break after the frame.
    QTest::newRow("without its end marker") << good.left(good.size() - 2);
    QTest::newRow("with a line break after it") << good + "\r\n";
    QByteArray extraneous = good;
    // afterMarker returns the offset past the marker, so subtracting 2 lands on the 0xff of the
    // scan marker; three stray bytes go in front of it.
    extraneous.insert(afterMarker(good, 0xda) - 2, QByteArray("\x00\x01\x02", 3));
    QTest::newRow("with bytes before the scan marker") << extraneous;
}

void TestJpegDecoder::wholeFrameWithLooseEndsIsDecoded()
{
    QFETCH(QByteArray, bytes);
    JpegDecoder::Result result = JpegDecoder::Damaged;
    const QImage image = JpegDecoder::decode(bytes, QSize(), &result);
    QCOMPARE(result, JpegDecoder::Decoded);
    QCOMPARE(image.size(), QSize(640, 360));
    // The reference comes from a fresh encode of the intact frame, so each loose-end variant is
    // held to the same picture.
    const QImage reference = QImage::fromData(jpegOf(QSize(640, 360)), "JPEG").convertToFormat(QImage::Format_RGB32);
    QVERIFY(compare(image, reference).mean < 2.0);
}

void TestJpegDecoder::earlierPictureIsReusedOnlyWhenNobodyElseHoldsIt()
{
    const QByteArray first = encode(scene(QSize(640, 360)));
    QImage second(QSize(640, 360), QImage::Format_RGB32);
    second.fill(QColor(10, 200, 30));
    const QByteArray green = encode(second);
    const QSize box(600, 340); // drawn at 600x338: decoded at full size

    // Held by nobody else: the green frame lands in the same pixels, and the earlier picture is taken.
    QImage earlier = JpegDecoder::decode(first, box);
    // constBits does not detach, so the pointer identifies the buffer itself.
    const uchar *pixels = earlier.constBits();
    // Passing &earlier offers its buffer. Since the size matches and nothing else shares it,
    // decode takes it, which leaves earlier null and next in the same memory.
    QImage next = JpegDecoder::decode(green, box, nullptr, &earlier);
    QVERIFY(earlier.isNull());
    QCOMPARE(next.constBits(), pixels);
    // The centre must show the green fill, proving the new frame really overwrote the old scene.
    QVERIFY(qGreen(next.pixel(320, 180)) > 180 && qRed(next.pixel(320, 180)) < 40);

    // Still shown somewhere (a copy shares it): never written into; a new picture is made.
    QImage shown = JpegDecoder::decode(first, box);
    // The copy shares the pixel data, so the buffer's reference count is above one.
    const QImage onScreen = shown;
    // A deep copy, taken so a later write into the shared buffer would show up in the comparison.
    const QImage before = onScreen.copy();
    next = JpegDecoder::decode(green, box, nullptr, &shown);
    QVERIFY(next.constBits() != onScreen.constBits());
    QCOMPARE(onScreen, before);
    QVERIFY(!shown.isNull());

    // Another size: a new picture, the earlier one left as it was.
    QImage small = JpegDecoder::decode(first, QSize(300, 170));
    QCOMPARE(small.size(), QSize(320, 180));
    next = JpegDecoder::decode(green, box, nullptr, &small);
    QCOMPARE(next.size(), QSize(640, 360));
    QCOMPARE(small.size(), QSize(320, 180));
}

QTEST_MAIN(TestJpegDecoder)
#include "tst_jpegdecoder.moc"

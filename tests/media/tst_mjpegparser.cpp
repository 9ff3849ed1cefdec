/*
 * Tests MjpegParser, a push parser that is fed arbitrary chunks of a multipart body and returns
 * each part body it completes. Parts are built as ffmpeg's muxer writes them, around synthetic
 * JPEG-like bodies full of line breaks, then split at chosen offsets. Each framing case is fed
 * twice: once in the given chunks and once a byte at a time, and both runs must return the same
 * frames and count the same rejected parts. Further slots cover boundary extraction from a
 * Content-Type, the MaxHeaderLine, MaxHeaderLines and MaxFrameSize limits, and reset.
 */
#include "mjpegparser.h"

#include <QtTest>

using Chunks = QList<QByteArray>;

namespace {

// Includes the leading "--", the form in which the parser is constructed and
// boundaryFromContentType returns it.
const QByteArray kDelimiter = QByteArrayLiteral("--camb0und");

// A part as ffmpeg's mpjpeg muxer writes it: lower-case "type" and "length".
QByteArray ffmpegPart(const QByteArray &body)
{
    // The CRLF after the body belongs to the framing and must not end up in the frame.
    return kDelimiter + "\r\nContent-type: image/jpeg\r\nContent-length: " + QByteArray::number(body.size())
           + "\r\n\r\n" + body + "\r\n";
}

// Returns exactly size bytes whenever size is at least 6, and the same seed always gives the same
// bytes.
QByteArray jpegLike(int size, int seed, bool withDelimiter = true)
{
    // Start and end markers around bytes that include CR, LF and (when asked) a copy of the delimiter. A body that
    // holds its own delimiter can only be cut by its Content-Length; without one a reader must resynchronise at the
    // next delimiter line, so those cases use bodies free of it, as real JPEGs are.
    QByteArray body("\xff\xd8\xff\xe0", 4);
    int i = 0;
    while (body.size() < size - 2) {
        // The seed shifts where in the seven-step cycle each body starts, so bodies differ in
        // where their line breaks fall.
        switch ((i + seed) % 7) {
        case 0: body.append("\r\n"); break;
        // Without a delimiter copy, a near miss "--" line goes in instead.
        case 1: body.append(withDelimiter ? "\r\n" + kDelimiter + "\r\n" : QByteArray("\r\n--\r\n")); break;
        case 2: body.append('\n'); break;
        case 3: body.append('\r'); break;
        default: body.append(char((i * 37 + seed) & 0xff)); break;
        }
        ++i;
    }
    body.truncate(size - 2);
    body.append("\xff\xd9", 2);
    return body;
}

// cuts must be ascending offsets. For example, {100, 101, 350} gives [0, 100), a single byte at
// 100, [101, 350) and the rest.
Chunks split(const QByteArray &data, const QList<int> &cuts)
{
    Chunks chunks;
    int from = 0;
    for (int cut : cuts) {
        chunks << data.mid(from, cut - from);
        from = cut;
    }
    chunks << data.mid(from);
    return chunks;
}

// Concatenates, in order, the frames each feed returns.
Chunks feedAll(MjpegParser &parser, const Chunks &chunks)
{
    Chunks frames;
    for (const QByteArray &c : chunks)
        frames += parser.feed(c);
    return frames;
}

} // namespace

class TestMjpegParser : public QObject
{
    Q_OBJECT

private slots:
    void boundaryIsTakenFromContentType_data();
    void boundaryIsTakenFromContentType();
    void bodiesAreCutExactlyWhateverTheChunking_data();
    void bodiesAreCutExactlyWhateverTheChunking();
    void tooLargeLengthLosesOnlyItsOwnAndTheFollowingPart();
    void garbageWithoutLineEndsHoldsNoMemory();
    void bodyWithoutLengthNorDelimiterIsBounded();
    void resetForgetsAHalfReceivedPart();
};

void TestMjpegParser::boundaryIsTakenFromContentType_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("delimiter");

    // A "--" is put in front of the boundary unless it already begins with one, as the next row
    // shows.
    QTest::newRow("ffmpeg") << QByteArray("multipart/x-mixed-replace;boundary=ffmpeg") << QByteArray("--ffmpeg");
    QTest::newRow("media type any case, dashes kept")
        << QByteArray("Multipart/X-Mixed-Replace; boundary=--MyBound") << QByteArray("--MyBound");
    QTest::newRow("quoted with blank and more parameters")
        << QByteArray("multipart/x-mixed-replace; boundary=\"frame b;nd\"; charset=x") << QByteArray("--frame b;nd");
    QTest::newRow("followed by a parameter") << QByteArray("multipart/x-mixed-replace;boundary=abc;foo=bar")
                                             << QByteArray("--abc");
    QTest::newRow("parameter name any case, not first")
        << QByteArray("multipart/x-mixed-replace ; charset=utf-8 ;  BOUNDARY = Xy") << QByteArray("--Xy");
    // Every row from here down must give an empty delimiter.
    QTest::newRow("no parameters") << QByteArray("multipart/x-mixed-replace") << QByteArray();
    QTest::newRow("other media type") << QByteArray("text/html; boundary=x") << QByteArray();
    QTest::newRow("octet stream") << QByteArray("application/octet-stream") << QByteArray();
    QTest::newRow("empty boundary") << QByteArray("multipart/x-mixed-replace; boundary=") << QByteArray();
    QTest::newRow("empty quoted boundary") << QByteArray("multipart/x-mixed-replace; boundary=\"\"") << QByteArray();
    QTest::newRow("no boundary parameter") << QByteArray("multipart/x-mixed-replace; charset=x") << QByteArray();
    QTest::newRow("over-long boundary") << QByteArray("multipart/x-mixed-replace; boundary=" + QByteArray(300, 'b'))
                                        << QByteArray();
    QTest::newRow("leading semicolon") << QByteArray(";boundary=x") << QByteArray();
}

void TestMjpegParser::boundaryIsTakenFromContentType()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, delimiter);
    QCOMPARE(MjpegParser::boundaryFromContentType(contentType), delimiter);
}

void TestMjpegParser::bodiesAreCutExactlyWhateverTheChunking_data()
{
    QTest::addColumn<Chunks>("chunks");
    QTest::addColumn<Chunks>("frames");
    QTest::addColumn<int>("rejected");

    const QByteArray a = jpegLike(300, 1), b = jpegLike(5000, 2), c = jpegLike(77, 3);
    const QByteArray plainA = jpegLike(300, 11, false), plainC = jpegLike(77, 13, false);

    const QByteArray three = ffmpegPart(a) + ffmpegPart(b) + ffmpegPart(c);
    QTest::newRow("ffmpeg spelling, one chunk") << Chunks{three} << Chunks{a, b, c} << 0;
    // The cuts fall inside the header and twice inside the 5000-byte body.
    QTest::newRow("body of 5000 over three chunks")
        << split(ffmpegPart(b), {kDelimiter.size() + 60, 2000, 4100}) << Chunks{b} << 0;

    const QByteArray spaced = kDelimiter + "\r\nCONTENT-TYPE:image/jpeg\r\ncontent-LENGTH :   " +
                              QByteArray::number(a.size()) + "  \r\n\r\n" + a + "\r\n";
    QTest::newRow("header names any case, optional blanks") << Chunks{spaced} << Chunks{a} << 0;

    const QByteArray header = kDelimiter + "\r\nContent-Type: image/jpeg\r\nContent-Length: 300\r\n\r\n";
    // Three bytes into "Length", so the header name itself is split.
    const int inLength = header.indexOf("Length") + 3;
    QTest::newRow("header line split across chunks") << split(header + a + "\r\n", {inLength}) << Chunks{a} << 0;
    QTest::newRow("split between CR and LF")
        << split(header + a + "\r\n", {header.indexOf("\r\n\r\n") + 1}) << Chunks{a} << 0;

    const QByteArray bare = kDelimiter + "\nContent-Length: 77\n\n" + c + "\n";
    QTest::newRow("LF-only line ends") << Chunks{bare} << Chunks{c} << 0;

    // Without a length, each body ends before the CRLF that precedes the next delimiter line. The
    // trailing delimiter, which has no line end, closes the second part.
    const QByteArray noLength = kDelimiter + "\r\nContent-Type: image/jpeg\r\n\r\n" + plainA + "\r\n" +
                                kDelimiter + "\r\nContent-Type: image/jpeg\r\n\r\n" + plainC + "\r\n" + kDelimiter;
    QTest::newRow("no Content-Length: body up to the delimiter line")
        << split(noLength, {100, 101, 350}) << Chunks{plainA, plainC} << 0;

    // A part before any delimiter is still accepted.
    const QByteArray noFirstDelimiter = "Content-Type: image/jpeg\r\nContent-Length: 77\r\n\r\n" + c + "\r\n" +
                                        ffmpegPart(a);
    QTest::newRow("first part without delimiter") << Chunks{noFirstDelimiter} << Chunks{c, a} << 0;

    const QByteArray preamble = "This is a multipart preamble\r\n\r\n" + ffmpegPart(c);
    QTest::newRow("preamble is ignored") << Chunks{preamble} << Chunks{c} << 0;

    // A part with an unacceptable length is counted as rejected. Its body, which holds no
    // delimiter, is skipped up to the next delimiter, where part c is read normally.
    const auto badLength = [&](const QByteArray &value) {
        return kDelimiter + "\r\nContent-Type: image/jpeg\r\nContent-Length: " + value + "\r\n\r\n" + plainA + "\r\n" +
               ffmpegPart(c);
    };
    QTest::newRow("zero length") << Chunks{badLength("0")} << Chunks{c} << 1;
    QTest::newRow("negative length") << Chunks{badLength("-300")} << Chunks{c} << 1;
    QTest::newRow("garbage length") << Chunks{badLength("3oo")} << Chunks{c} << 1;
    QTest::newRow("hex length") << Chunks{badLength("0x12c")} << Chunks{c} << 1;
    // One byte over 2^25.
    QTest::newRow("length over the bound") << Chunks{badLength("33554433")} << Chunks{c} << 1;
    QTest::newRow("length overflowing 64 bits") << Chunks{badLength("99999999999999999999999")} << Chunks{c} << 1;

    // "X-Junk: " plus MaxHeaderLine bytes makes the line longer than the limit, and the cuts fall
    // inside it.
    const QByteArray longLine = kDelimiter + "\r\nX-Junk: " + QByteArray(MjpegParser::MaxHeaderLine, 'j') +
                                "\r\nContent-Length: 300\r\n\r\n" + plainA + "\r\n" + ffmpegPart(c);
    QTest::newRow("over-long header line") << split(longLine, {1000, 3000}) << Chunks{c} << 1;

    QByteArray manyLines = kDelimiter + "\r\n";
    // Runs MaxHeaderLines + 1 times, so the limit is exceeded before Content-Length is reached.
    for (int i = 0; i <= MjpegParser::MaxHeaderLines; ++i)
        manyLines += "X-Header-" + QByteArray::number(i) + ": v\r\n";
    manyLines += "Content-Length: 300\r\n\r\n" + plainA + "\r\n" + ffmpegPart(c);
    QTest::newRow("too many header lines") << Chunks{manyLines} << Chunks{c} << 1;

    // The closing delimiter "--camb0und--" ends the stream, so the "hello" part after it is never
    // returned.
    QTest::newRow("closing delimiter ends the stream")
        << Chunks{ffmpegPart(a) + kDelimiter + "--\r\nContent-Length: 5\r\n\r\nhello\r\n"} << Chunks{a} << 0;
}

void TestMjpegParser::bodiesAreCutExactlyWhateverTheChunking()
{
    QFETCH(Chunks, chunks);
    QFETCH(Chunks, frames);
    QFETCH(int, rejected);

    MjpegParser parser(kDelimiter);
    QCOMPARE(feedAll(parser, chunks), frames);
    QCOMPARE(parser.rejectedParts(), rejected);

    // The same bytes one at a time, as a slow drip delivers them.
    const QByteArray all = chunks.join();
    Chunks bytes;
    for (char ch : all)
        bytes << QByteArray(1, ch);
    MjpegParser dripped(kDelimiter);
    QCOMPARE(feedAll(dripped, bytes), frames);
    QCOMPARE(dripped.rejectedParts(), rejected);
}

void TestMjpegParser::tooLargeLengthLosesOnlyItsOwnAndTheFollowingPart()
{
    // A length that overshoots swallows the next part's start; the parser finds its way at the delimiter after.
    const QByteArray a = jpegLike(120, 4), b = jpegLike(400, 5), c = jpegLike(90, 6);
    // Declares 200 bytes for a 120-byte body, so the parser reads on into the start of b's part.
    // Only a and possibly b may be lost.
    const QByteArray lying = kDelimiter + "\r\nContent-Length: 200\r\n\r\n" + a + "\r\n";
    MjpegParser parser(kDelimiter);
    const Chunks frames = parser.feed(lying + ffmpegPart(b) + ffmpegPart(c));
    QVERIFY(!frames.isEmpty());
    QCOMPARE(frames.last(), c);
    QVERIFY(!frames.contains(a));
}

void TestMjpegParser::garbageWithoutLineEndsHoldsNoMemory()
{
    MjpegParser parser(kDelimiter);
    // One MiB with no line end, fed forty times: the buffer must never hold more than a single
    // header line's limit.
    const QByteArray garbage(1 << 20, 'g');
    for (int i = 0; i < 40; ++i) {
        QVERIFY(parser.feed(garbage).isEmpty());
        QVERIFY(parser.bufferedBytes() <= MjpegParser::MaxHeaderLine);
    }
    const QByteArray c = jpegLike(90, 7);
    // The CRLF completes the garbage line, after which the parser reads the next part normally.
    QCOMPARE(parser.feed("\r\n" + ffmpegPart(c)), Chunks{c});
}

void TestMjpegParser::bodyWithoutLengthNorDelimiterIsBounded()
{
    MjpegParser parser(kDelimiter);
    // Ends a header block that has no Content-Length, so the body can only end at a delimiter
    // line.
    parser.feed(kDelimiter + "\r\nContent-Type: image/jpeg\r\n\r\n");
    const QByteArray chunk(1 << 20, '\n');
    for (int i = 0; i < 40; ++i) {
        QVERIFY(parser.feed(chunk).isEmpty());
        // Buffering may overshoot MaxFrameSize by at most one chunk before the part is dropped.
        QVERIFY(parser.bufferedBytes() <= MjpegParser::MaxFrameSize + chunk.size());
    }
    // The endless body is counted as exactly one rejected part.
    QCOMPARE(parser.rejectedParts(), 1);
    const QByteArray c = jpegLike(90, 8);
    QCOMPARE(parser.feed(ffmpegPart(c)), Chunks{c});
}

void TestMjpegParser::resetForgetsAHalfReceivedPart()
{
    const QByteArray a = jpegLike(300, 9), c = jpegLike(90, 10);
    MjpegParser parser(kDelimiter);
    // 150 bytes stop partway into the body, leaving data buffered.
    QVERIFY(parser.feed(ffmpegPart(a).left(150)).isEmpty());
    QVERIFY(parser.bufferedBytes() > 0);
    parser.reset();
    QCOMPARE(parser.bufferedBytes(), qint64(0));
    QCOMPARE(parser.feed(ffmpegPart(c)), Chunks{c});
}

QTEST_GUILESS_MAIN(TestMjpegParser)
#include "tst_mjpegparser.moc"

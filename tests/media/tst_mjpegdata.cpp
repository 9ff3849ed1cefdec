#include "camerapeers.h"
#include "cameraurl.h"
#include "mjpegdata.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// The host is a bare address without a scheme, so CameraUrl adds http, as the first address row
// expects.
void aim(MjpegData &data, quint16 port, const QString &path)
{
    data.setHost(QStringLiteral("127.0.0.1"));
    data.setPort(QString::number(port));
    data.setPath(path);
}

} // namespace

class TestMjpegData : public QObject
{
    Q_OBJECT

private slots:
    void addressIsBuiltFromHostPortAndPath_data();
    void addressIsBuiltFromHostPortAndPath();
    void framesFromFfmpegAreDecodedAtTheDrawnSize_data();
    void framesFromFfmpegAreDecodedAtTheDrawnSize();
    void credentialsAnswerTheCamerasChallenge_data();
    void credentialsAnswerTheCamerasChallenge();
    void awkwardStreamsStillGiveFrames_data();
    void awkwardStreamsStillGiveFrames();
    void damagedFramesAreDroppedAndThePictureStays();
    void cameraThatRefusesIsRetriedWithBackOff_data();
    void cameraThatRefusesIsRetriedWithBackOff();
    void stalledStreamIsDroppedAndAskedAgain();
    void wrongContentTypeStopsGrabbing();
    void stopLeavesNoRequestAndNoRetry();
    void hideThenShowInOneTurnLeavesOneStream();
};

void TestMjpegData::addressIsBuiltFromHostPortAndPath_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("url");

    QTest::newRow("bare host gets http") << "127.0.0.1" << "" << "/cam.mjpg" << "http://127.0.0.1/cam.mjpg";
    // "cam.local:8081" must not be read as a URL whose scheme is "cam.local".
    QTest::newRow("bare host with port is not a scheme")
        << "cam.local:8081" << "" << "/video" << "http://cam.local:8081/video";
    // A non-empty port setting replaces the port written in the host, 81 here.
    QTest::newRow("port setting overrides the host's") << "http://127.0.0.1:81" << "8089" << "/v"
                                                       << "http://127.0.0.1:8089/v";
    QTest::newRow("scheme kept") << "https://127.0.0.1" << "" << "/v" << "https://127.0.0.1/v";
    // The path is appended exactly as given, even a query with no leading slash.
    QTest::newRow("path appended unchanged") << "127.0.0.1/base" << "" << "?action=stream"
                                             << "http://127.0.0.1/base?action=stream";
    // A port setting of "0" counts as no override.
    QTest::newRow("port 0 keeps the host's") << "127.0.0.1:8081" << "0" << "/v" << "http://127.0.0.1:8081/v";
    // This and the two rows after it must yield an invalid URL, compared below as an empty string.
    QTest::newRow("garbage port") << "127.0.0.1" << "80a" << "/v" << "";
    QTest::newRow("port out of range") << "127.0.0.1" << "70000" << "/v" << "";
    QTest::newRow("empty host") << "" << "80" << "/v" << "";
}

void TestMjpegData::addressIsBuiltFromHostPortAndPath()
{
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(QString, path);
    QFETCH(QString, url);
    const QUrl built = CameraUrl::build(host, port, path);
    // Maps an invalid result to an empty string so each row needs only one expected column.
    QCOMPARE(built.isValid() ? built.toString() : QString(), url);
}

void TestMjpegData::framesFromFfmpegAreDecodedAtTheDrawnSize_data()
{
    QTest::addColumn<QSize>("drawn");
    QTest::addColumn<QSize>("decoded");

    QTest::newRow("full size") << QSize() << QSize(640, 480);
    QTest::newRow("exact half") << QSize(320, 240) << QSize(320, 240);
    // The source is 640x480. Fitted by height, the box gives about 267x200, which the half,
    // 320x240, covers.
    QTest::newRow("just under half") << QSize(300, 200) << QSize(320, 240);
    // Fitted by width, 330/640 is about 0.52, above one half, so only the full size covers.
    QTest::newRow("just over half") << QSize(330, 250) << QSize(640, 480);
    // Height decides: 120/480 is a quarter, so the picture is 160x120.
    QTest::newRow("wide box, picture fitted by height") << QSize(400, 120) << QSize(160, 120);
    // Fitted by height, the box gives about 53x40; the eighth, 80x60, covers it.
    QTest::newRow("tiny") << QSize(60, 40) << QSize(80, 60);
}

void TestMjpegData::framesFromFfmpegAreDecodedAtTheDrawnSize()
{
    QFETCH(QSize, drawn);
    QFETCH(QSize, decoded);

    // ffmpeg writes "Content-type" and "Content-length"; an exact-case reader never sees a frame.
    CameraPeer peer;
    const quint16 port = CameraPeer::freePort();
    // Returns false if the stream could not be started, which fails the row instead of timing out
    // later.
    QVERIFY(peer.startFfmpegMjpeg(port, QSize(640, 480), 15, 20));

    MjpegData data;
    QSignalSpy frames(&data, &MjpegData::newImageGrabbed);
    QSignalSpy states(&data, &MjpegData::stateChanged);
    aim(data, port, QStringLiteral("/cam"));
    data.setDecodeSize(drawn);
    data.start();
    // start switches to Grabbing at once and emits stateChanged exactly once, before any network
    // traffic.
    QCOMPARE(data.state(), MjpegData::Grabbing);
    QCOMPARE(states.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 3, 10000);
    // The first argument of the last newImageGrabbed emission, read as a QImage.
    const QImage image = frames.last().at(0).value<QImage>();
    QCOMPARE(image.size(), decoded);
    // testsrc's picture, not a grey or black field: a row through the middle spans dark and bright.
    int darkest = 255, brightest = 0;
    for (int x = 0; x < image.width(); ++x) {
        darkest = qMin(darkest, qGray(image.pixel(x, image.height() / 2)));
        brightest = qMax(brightest, qGray(image.pixel(x, image.height() / 2)));
    }
    QVERIFY2(brightest - darkest > 100, qPrintable(QStringLiteral("%1..%2").arg(darkest).arg(brightest)));
    QVERIFY(!data.isCameraDown());
    data.stop();
    QCOMPARE(data.state(), MjpegData::Stopped);
}

void TestMjpegData::credentialsAnswerTheCamerasChallenge_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("frames");

    // The password holds a blank, so the credentials must survive encoding intact.
    QTest::newRow("basic") << "basic" << "s3cret pass" << true;
    QTest::newRow("digest") << "digest" << "s3cret pass" << true;
    QTest::newRow("basic, wrong password") << "basic" << "guess" << false;
    QTest::newRow("digest, wrong password") << "digest" << "guess" << false;
}

void TestMjpegData::credentialsAnswerTheCamerasChallenge()
{
    QFETCH(QString, scheme);
    QFETCH(QString, password);
    QFETCH(bool, frames);

    CameraPeer peer;
    // A port of 0 means the peer could not listen.
    const quint16 port = peer.startFaultCam(QSize(160, 120));
    QVERIFY(port);
    MjpegData data;
    // Equal minimum and maximum keep every retry pause at 300 ms.
    data.setRetryDelays(300, 300);
    QSignalSpy images(&data, &MjpegData::newImageGrabbed);
    data.setHost(QStringLiteral("http://127.0.0.1"));
    data.setPort(QString::number(port));
    // The first path segment, basic or digest, picks the challenge the peer answers with.
    data.setPath(QStringLiteral("/%1/mjpeg").arg(scheme));
    data.setLogin(QStringLiteral("viewer"));
    data.setPassword(password);
    data.start();
    if (frames) {
        QTRY_VERIFY_WITH_TIMEOUT(images.count() >= 2, 8000);
        QCOMPARE(images.last().at(0).value<QImage>().size(), QSize(160, 120));
        QVERIFY(!data.isCameraDown());
    } else {
        // A refused login must mark the camera down within 5 s and deliver no image even after a
        // further second.
        QTRY_VERIFY_WITH_TIMEOUT(data.isCameraDown(), 5000);
        QTest::qWait(1000);
        QCOMPARE(images.count(), 0);
        // Each attempt answers one challenge, then waits: no tight loop against a camera that says no.
        const int requests = peer.faultRequests(QStringLiteral("/mjpeg"));
        // Each attempt may cost at most two requests, the bare one plus the answer to the
        // challenge, so requests are bounded by twice the attempts plus one.
        QVERIFY2(requests >= 2 && requests <= 2 * (data.requestCount() + 1), qPrintable(QString::number(requests)));
        QVERIFY(data.requestCount() <= 5);
    }
    const QString log = peer.faultLog().join(QLatin1Char('\n'));
    // The peer's log must never show the password as plain text, whichever scheme was used.
    QVERIFY(!log.contains(password));
}

void TestMjpegData::awkwardStreamsStillGiveFrames_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("slow drip") << "/drip";
    QTest::newRow("no Content-Length") << "/nolength";
    QTest::newRow("huge Content-Length first") << "/hugelength";
}

void TestMjpegData::awkwardStreamsStillGiveFrames()
{
    QFETCH(QString, path);
    CameraPeer peer;
    const quint16 port = peer.startFaultCam(QSize(200, 100), 10);
    QVERIFY(port);
    MjpegData data;
    QSignalSpy images(&data, &MjpegData::newImageGrabbed);
    aim(data, port, path);
    data.start();
    QTRY_VERIFY_WITH_TIMEOUT(images.count() >= 2, 10000);
    const QImage image = images.last().at(0).value<QImage>();
    // No decode size was set, so frames arrive at the full 200x100.
    QCOMPARE(image.size(), QSize(200, 100));
    QVERIFY(qBlue(image.pixel(150, 75)) > 120); // the bottom right is the blue of the frame, not grey garbage
    // One request in total: none of these framings may make the grabber reconnect.
    QCOMPARE(peer.faultRequests(path), 1);
}

void TestMjpegData::damagedFramesAreDroppedAndThePictureStays()
{
    // Two frames in three are damaged (cut in half, garbage after the JPEG start): neither reaches the tile as a
    // blank or half grey picture, the stream stays up and the camera does not count as down.
    CameraPeer peer;
    const quint16 port = peer.startFaultCam(QSize(200, 100), 15);
    QVERIFY(port);
    MjpegData data;
    QSignalSpy images(&data, &MjpegData::newImageGrabbed);
    QSignalSpy down(&data, &MjpegData::cameraDownChanged);
    aim(data, port, QStringLiteral("/damaged"));
    // Exactly half of the 200x100 source, so every delivered frame must be 100x50.
    data.setDecodeSize(QSize(100, 50));
    data.start();
    // Waits until at least six frames have been dropped and three delivered.
    QTRY_VERIFY_WITH_TIMEOUT(data.droppedFrames() >= 6 && images.count() >= 3, 10000);
    // Every delivered image is checked, not just the last, because any damaged frame reaching the
    // tile would show here.
    for (const QList<QVariant> &args : qAsConst(images)) {
        const QImage image = args.at(0).value<QImage>();
        QCOMPARE(image.size(), QSize(100, 50));
        // (75, 37) lies in the bottom-right quarter of the 100x50 picture.
        QVERIFY(qBlue(image.pixel(75, 37)) > 120);
        QVERIFY(qRed(image.pixel(20, 10)) > 180 && qGreen(image.pixel(20, 10)) > 180); // the yellow quarter
    }
    // Each frame that decodes is emitted exactly once.
    QCOMPARE(data.decodedFrames(), images.count());
    QVERIFY(!data.isCameraDown());
    // No cameraDownChanged at all: dropped frames never count as the camera going down.
    QCOMPARE(down.count(), 0);
    QCOMPARE(peer.faultRequests(QStringLiteral("/damaged")), 1);
    data.stop();
}

void TestMjpegData::cameraThatRefusesIsRetriedWithBackOff_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("401 without challenge") << "/unauthorized";
    QTest::newRow("connection closed") << "/close";
}

void TestMjpegData::cameraThatRefusesIsRetriedWithBackOff()
{
    QFETCH(QString, path);
    CameraPeer peer;
    const quint16 port = peer.startFaultCam(QSize(64, 48));
    QVERIFY(port);
    MjpegData data;
    // Pauses start at 100 ms and double up to a 400 ms cap.
    data.setRetryDelays(100, 400);
    QSignalSpy down(&data, &MjpegData::cameraDownChanged);
    aim(data, port, path);
    data.start();
    QTRY_VERIFY(data.isCameraDown());
    QCOMPARE(down.count(), 1);
    // Pauses of 100, 200, 400, 400 ... ms: about five requests in 1.5 s, never a burst.
    QTRY_VERIFY_WITH_TIMEOUT(peer.faultRequests(path) >= 4, 5000);
    // At most the 400 ms cap, plus the 5 % a coarse timer may be moved by.
    QVERIFY2(data.retryRemaining() <= 420, qPrintable(QString::number(data.retryRemaining())));
    QTest::qWait(1000);
    const int requests = peer.faultRequests(path);
    // Within another second, the total may reach at most 12 requests.
    QVERIFY2(requests <= 12, qPrintable(QString::number(requests)));
    // Refusals keep the grabber retrying in Grabbing, unlike the wrong content type case, which
    // stops.
    QCOMPARE(data.state(), MjpegData::Grabbing);
    QCOMPARE(down.count(), 1);
}

void TestMjpegData::stalledStreamIsDroppedAndAskedAgain()
{
    CameraPeer peer;
    const quint16 port = peer.startFaultCam(QSize(64, 48));
    QVERIFY(port);
    MjpegData data;
    // 600 ms without data ends the stream, after which a retry follows in 200 ms.
    data.setStallTimeout(600);
    data.setRetryDelays(200, 200);
    QSignalSpy images(&data, &MjpegData::newImageGrabbed);
    QSignalSpy finished(&data, &MjpegData::finishGrabing);
    aim(data, port, QStringLiteral("/stall"));
    data.start();
    // The stall path delivers one frame and then goes quiet.
    QTRY_COMPARE(images.count(), 1);
    QVERIFY(!data.isCameraDown());
    QTRY_VERIFY_WITH_TIMEOUT(finished.count() >= 1, 3000);
    // A stall ends the grab with finishGrabing and marks the camera down.
    QVERIFY(data.isCameraDown());
    QTRY_VERIFY_WITH_TIMEOUT(peer.faultRequests(QStringLiteral("/stall")) >= 2, 3000);
    // Reaching two images shows the second request streamed again.
    QTRY_VERIFY(images.count() >= 2); // the new request's first frame
}

void TestMjpegData::wrongContentTypeStopsGrabbing()
{
    CameraPeer peer;
    const quint16 port = peer.startFaultCam(QSize(64, 48));
    QVERIFY(port);
    MjpegData data;
    // The 100 ms retry delay would allow several retries within the 500 ms wait, so a single
    // request proves no retry was scheduled.
    data.setRetryDelays(100, 100);
    QSignalSpy states(&data, &MjpegData::stateChanged);
    aim(data, port, QStringLiteral("/wrongtype"));
    data.start();
    QTRY_COMPARE(data.state(), MjpegData::Stopped);
    // Two state changes: to Grabbing on start, then to Stopped.
    QCOMPARE(states.count(), 2);
    QVERIFY(data.isCameraDown());
    QTest::qWait(500);
    QCOMPARE(peer.faultRequests(QStringLiteral("/wrongtype")), 1);
}

void TestMjpegData::stopLeavesNoRequestAndNoRetry()
{
    CameraPeer peer;
    const quint16 port = peer.startFaultCam(QSize(64, 48));
    QVERIFY(port);
    MjpegData data;
    data.setRetryDelays(200, 200);
    QSignalSpy errors(&data, &MjpegData::errorHappend);
    aim(data, port, QStringLiteral("/close"));
    data.start();
    // A value of zero or more means a retry is pending, and -1 means none.
    QTRY_VERIFY(data.retryRemaining() >= 0);
    data.stop();
    QCOMPARE(data.retryRemaining(), -1);
    const int requests = peer.faultRequests(QStringLiteral("/close"));
    const int errorCount = errors.count();
    // After stop, neither requests nor errors may grow.
    QTest::qWait(800);
    QCOMPARE(peer.faultRequests(QStringLiteral("/close")), requests);
    QCOMPARE(errors.count(), errorCount);
    QCOMPARE(data.state(), MjpegData::Stopped);

    // A stream that is running when stopped delivers nothing afterwards.
    data.setPath(QStringLiteral("/mjpeg"));
    // Created only now, so it counts this stream's images alone.
    QSignalSpy images(&data, &MjpegData::newImageGrabbed);
    data.start();
    QTRY_VERIFY(images.count() >= 1);
    data.stop();
    const int shown = images.count();
    QTest::qWait(500);
    QCOMPARE(images.count(), shown);
    // Waits until the peer sees no connection left on the port.
    QTRY_COMPARE(CameraPeer::connectionsTo(port), 0);
}

void TestMjpegData::hideThenShowInOneTurnLeavesOneStream()
{
    CameraPeer peer;
    const quint16 port = peer.startFaultCam(QSize(64, 48));
    QVERIFY(port);
    MjpegData data;
    QSignalSpy images(&data, &MjpegData::newImageGrabbed);
    aim(data, port, QStringLiteral("/mjpeg"));
    data.start();
    QTRY_VERIFY(images.count() >= 1);
    // Stop and start alternate twice in the same event-loop turn, with no chance for network
    // events between them.
    data.stop();
    data.start();
    data.stop();
    data.start();
    QTRY_VERIFY(images.count() >= 5);
    QTest::qWait(300);
    // Exactly one connection remains, whatever happened to the requests started and stopped in
    // between.
    QCOMPARE(CameraPeer::connectionsTo(port), 1);
    QCOMPARE(data.state(), MjpegData::Grabbing);
}

QTEST_MAIN(TestMjpegData)
#include "tst_mjpegdata.moc"

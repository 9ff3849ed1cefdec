/*
 * Drives FFPlayer and FFDecoder directly against real ffmpeg RTMP and GStreamer RTSP peers from
 * CameraPeer, a QTcpServer that never speaks, and an MJPEG file built on the fly. configure links
 * contentDidOpened to play, so each player here starts playing as soon as a stream opens. The
 * tests check emitted frames, size and state signals, and several end by waiting for
 * FFPlayer::liveWorkers() to reach 0, showing that stop() leaves no decoding thread behind.
 */
#include "camerapeers.h"
#include "ffdecoder.h"
#include "ffplayer.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

class TestFFPlayer : public QObject
{
    Q_OBJECT

private slots:
    void playsStreamsOfRealServers_data();
    void playsStreamsOfRealServers();
    void pictureSizeFollowsEachFrame();
    void stopWhileTheCameraIsSilentLeavesNoThread_data();
    void stopWhileTheCameraIsSilentLeavesNoThread();
    void cameraDownAtOpenIsRetriedUntilItComes();
    void stopDuringTheRetryPauseLeavesNoThread();
    void slowGuiThreadFindsOnePictureWaiting();
    void streamThatEndsIsPlayedAgain();

private:
    static void configure(FFPlayer &player)
    {
        // Each test calls this before open, so playback follows the open without a further call.
        connect(&player, &FFPlayer::contentDidOpened, &player, &FFPlayer::play);
    }
};

void TestFFPlayer::playsStreamsOfRealServers_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QSize>("bound");
    QTest::addColumn<QSize>("picture");

    // An invalid bound leaves frames at the stream's 320x240; a bound keeps 4:3, so 160x160 gives
    // 160x120.
    QTest::newRow("RTMP H.264 from ffmpeg") << "rtmp" << QSize() << QSize(320, 240);
    QTest::newRow("RTMP scaled to the tile") << "rtmp" << QSize(160, 160) << QSize(160, 120);
    QTest::newRow("RTSP H.264 from GStreamer") << "rtsp-h264" << QSize() << QSize(320, 240);
    // Likewise 100x100 gives 100x75 and 200x200 gives 200x150.
    QTest::newRow("RTSP scaled to the tile") << "rtsp-h264" << QSize(100, 100) << QSize(100, 75);
    QTest::newRow("RTSP RTP/JPEG from GStreamer") << "rtsp-jpeg" << QSize() << QSize(320, 240);
    QTest::newRow("RTSP RTP/JPEG scaled to the tile") << "rtsp-jpeg" << QSize(200, 200) << QSize(200, 150);
}

void TestFFPlayer::playsStreamsOfRealServers()
{
    QFETCH(QString, server);
    QFETCH(QSize, bound);
    QFETCH(QSize, picture);

    CameraPeer peer;
    const quint16 port = CameraPeer::freePort();
    QUrl url;
    if (server == QLatin1String("rtmp")) {
        QVERIFY(peer.startFfmpegRtmp(port, QSize(320, 240), 25, 30));
        url = QUrl(QStringLiteral("rtmp://127.0.0.1:%1/live/s").arg(port));
    } else {
        // mid(5) drops the five characters "rtsp-", leaving "h264" or "jpeg" as the codec.
        QVERIFY2(peer.startRtsp(port, server.mid(5), QSize(320, 240), 25, 30), qPrintable(peer.errorOutput()));
        url = QUrl(QStringLiteral("rtsp://127.0.0.1:%1/test").arg(port));
    }

    FFPlayer player;
    configure(player);
    player.setOutputBound(bound);
    QSignalSpy opened(&player, &FFPlayer::contentDidOpened);
    QSignalSpy frames(&player, &FFPlayer::updateVideoFrame);
    player.open(url);
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 5, 15000);
    QCOMPARE(player.state(), FFPlayer::Playing);
    // The newest frame the spy caught; width and height are the coded size, image the picture
    // scaled to the bound.
    const FFVideoFramePtr frame = frames.last().at(0).value<FFVideoFramePtr>();
    QVERIFY(frame);
    QCOMPARE(frame->type(), 1);
    QCOMPARE(QSize(frame->width, frame->height), QSize(320, 240));
    QCOMPARE(frame->image->size(), picture);
    QCOMPARE(frame->image->format(), QImage::Format_RGB32);
    // videotestsrc and testsrc draw colour bars: a row through the picture is not one flat colour.
    QSet<QRgb> colours;
    for (int x = 0; x < picture.width(); x += 4)
        colours.insert(frame->image->pixel(x, picture.height() / 3) & 0xe0e0e0);
    QVERIFY2(colours.size() >= 4, qPrintable(QString::number(colours.size())));
    // stop() ends the player at once; the worker count is polled because the thread may end
    // slightly later.
    player.stop();
    QVERIFY(!player.isRunning());
    QTRY_COMPARE(FFPlayer::liveWorkers(), 0);
}

void TestFFPlayer::pictureSizeFollowsEachFrame()
{
    // Three pictures at 320x240, then three at an odd 175x143, in one MJPEG file: the scaler and the picture are
    // sized per frame.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("two-sizes.mjpeg"));
    QByteArray all;
    // Each size is rendered by ffmpeg into its own three-frame file under a 20 s timeout, and the
    // files are joined, since a raw MJPEG stream is JPEG pictures one after another.
    for (const QString &size : {QStringLiteral("320x240"), QStringLiteral("175x143")}) {
        const QString part = dir.filePath(size + QStringLiteral(".mjpeg"));
        QCOMPARE(QProcess::execute(QStringLiteral("timeout"),
                                   {QStringLiteral("20"), QStringLiteral("ffmpeg"), QStringLiteral("-nostdin"),
                                    QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"),
                                    QStringLiteral("lavfi"), QStringLiteral("-i"),
                                    QStringLiteral("testsrc=size=%1:rate=5").arg(size), QStringLiteral("-frames:v"),
                                    QStringLiteral("3"), QStringLiteral("-f"), QStringLiteral("mjpeg"), part}),
                 0);
        QFile f(part);
        QVERIFY(f.open(QIODevice::ReadOnly));
        all += f.readAll();
    }
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(all);
    out.close();

    AVFormatContext *input = nullptr;
    QCOMPARE(avformat_open_input(&input, file.toUtf8().constData(), nullptr, nullptr), 0);
    QVERIFY(avformat_find_stream_info(input, nullptr) >= 0);
    QList<QSize> coded, shown;
    {
        // The decoder lives in this block so it ends before avformat_close_input frees the context
        // it was built on.
        FFDecoder decoder(input);
        QVERIFY(decoder.isUsable());
        // With a 200x200 bound, 320x240 becomes 200x150, while 175x143 already fits and is kept as
        // it is, as the lists below expect.
        decoder.setOutputBound(QSize(200, 200));
        AVPacket *packet = av_packet_alloc();
        while (av_read_frame(input, packet) >= 0) {
            for (const FFVideoFramePtr &frame : decoder.decode(packet)) {
                coded << QSize(frame->width, frame->height);
                shown << frame->image->size();
                // The last row holds the picture, not uninitialised memory or the previous size's rows.
                const QImage &image = *frame->image;
                // Passes if either the bottom or the top middle pixel is darker than near-white.
                QVERIFY(qGray(image.pixel(image.width() / 2, image.height() - 1)) < 250 ||
                        qGray(image.pixel(image.width() / 2, 0)) < 250);
            }
            // Each av_read_frame fills the packet anew, so it is unreferenced after every read.
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
    }
    avformat_close_input(&input);
    QCOMPARE(coded, (QList<QSize>{QSize(320, 240), QSize(320, 240), QSize(320, 240), QSize(175, 143),
                                  QSize(175, 143), QSize(175, 143)}));
    QCOMPARE(shown, (QList<QSize>{QSize(200, 150), QSize(200, 150), QSize(200, 150), QSize(175, 143),
                                  QSize(175, 143), QSize(175, 143)}));
}

void TestFFPlayer::stopWhileTheCameraIsSilentLeavesNoThread_data()
{
    QTest::addColumn<QString>("scheme");
    // Each row puts a scheme in front of the silent server's port.
    QTest::newRow("rtsp") << "rtsp://127.0.0.1:%1/test";
    QTest::newRow("rtmp") << "rtmp://127.0.0.1:%1/live/s";
    QTest::newRow("http") << "http://127.0.0.1:%1/stream";
}

void TestFFPlayer::stopWhileTheCameraIsSilentLeavesNoThread()
{
    QFETCH(QString, scheme);
    // A peer that accepts and then never says a word: no real server does that on purpose.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    FFPlayer player;
    configure(player);
    player.setReconnect(true);
    player.open(QUrl(scheme.arg(silent.serverPort())));
    QTRY_VERIFY(silent.hasPendingConnections() || silent.isListening());
    // The player connects; after 200 ms it is waiting for an answer that never comes, and stop()
    // must still return and end the worker.
    QVERIFY(silent.waitForNewConnection(5000));
    QTest::qWait(200);
    QVERIFY(player.isRunning());
    player.stop();
    // stop() returned; the worker is gone from the player at once and from the process right after.
    QVERIFY(!player.isRunning());
    QTRY_COMPARE(FFPlayer::liveWorkers(), 0);
    QCOMPARE(player.state(), FFPlayer::Closed);
}

void TestFFPlayer::cameraDownAtOpenIsRetriedUntilItComes()
{
    const quint16 port = CameraPeer::freePort();
    FFPlayer player;
    configure(player);
    player.setReconnect(true);
    // Short retry delays so a camera that comes up is found quickly.
    player.setRetryDelays(200, 400);
    QSignalSpy down(&player, &FFPlayer::cameraDownChanged);
    QSignalSpy frames(&player, &FFPlayer::updateVideoFrame);
    player.open(QUrl(QStringLiteral("rtmp://127.0.0.1:%1/live/s").arg(port)));
    // With no server yet the player reports the camera down but keeps its worker running to retry.
    QTRY_VERIFY(player.isCameraDown());
    QVERIFY(player.isRunning());
    CameraPeer peer;
    // The server appears on the very port the player keeps retrying.
    QVERIFY(peer.startFfmpegRtmp(port, QSize(160, 120), 25, 30));
    QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 3, 15000);
    QVERIFY(!player.isCameraDown());
    // Exactly two changes: down, then up again once frames flow.
    QCOMPARE(down.count(), 2);
}

void TestFFPlayer::stopDuringTheRetryPauseLeavesNoThread()
{
    FFPlayer player;
    configure(player);
    player.setReconnect(true);
    // A one-minute pause; stop() must end the worker without waiting it out, within QTRY's default
    // timeout.
    player.setRetryDelays(60000, 60000);
    player.open(QUrl(QStringLiteral("rtmp://127.0.0.1:%1/live/s").arg(CameraPeer::freePort())));
    QTRY_VERIFY(player.isCameraDown()); // now in its minute-long pause
    player.stop();
    QVERIFY(!player.isRunning());
    QTRY_COMPARE(FFPlayer::liveWorkers(), 0);
    // stop() also clears the camera-down flag.
    QVERIFY(!player.isCameraDown());
    // A following open starts a fresh worker.
    player.open(QUrl(QStringLiteral("rtmp://127.0.0.1:%1/live/s").arg(CameraPeer::freePort())));
    QVERIFY(player.isRunning());
    QTRY_COMPARE(FFPlayer::liveWorkers(), 1);
    player.stop();
    QTRY_COMPARE(FFPlayer::liveWorkers(), 0);
}

void TestFFPlayer::slowGuiThreadFindsOnePictureWaiting()
{
    CameraPeer peer;
    const quint16 port = CameraPeer::freePort();
    QVERIFY(peer.startFfmpegRtmp(port, QSize(320, 240), 25, 30));
    FFPlayer player;
    configure(player);
    QSignalSpy frames(&player, &FFPlayer::updateVideoFrame);
    player.open(QUrl(QStringLiteral("rtmp://127.0.0.1:%1/live/s").arg(port)));
    QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 3, 15000);

    // The GUI thread is busy for a second: about 25 pictures are decoded meanwhile.
    const int decodedBefore = player.decodedFrames();
    const int replacedBefore = player.replacedFrames();
    // Blocks the GUI thread so no queued frame is delivered while the worker keeps decoding at 25
    // fps.
    QThread::msleep(1000);
    QVERIFY(player.decodedFrames() - decodedBefore >= 10);
    // Only one picture waits; the ones decoded meanwhile replace it, which replacedFrames counts.
    QCOMPARE(player.pendingFrames(), 1);
    QVERIFY(player.replacedFrames() - replacedBefore >= 8);
    const int shown = frames.count();
    // Delivering the posted events emits exactly one frame.
    QCoreApplication::sendPostedEvents(&player);
    QCOMPARE(frames.count(), shown + 1);
    player.stop();
}

void TestFFPlayer::streamThatEndsIsPlayedAgain()
{
    const quint16 port = CameraPeer::freePort();
    FFPlayer player;
    configure(player);
    player.setReconnect(true);
    player.setRetryDelays(200, 400);
    QSignalSpy opened(&player, &FFPlayer::contentDidOpened);
    QSignalSpy closed(&player, &FFPlayer::contentDidClosed);
    QSignalSpy frames(&player, &FFPlayer::updateVideoFrame);
    {
        // This peer is destroyed at the end of the block, which stops its server and ends the
        // stream.
        CameraPeer first;
        QVERIFY(first.startFfmpegRtmp(port, QSize(160, 120), 25, 30));
        player.open(QUrl(QStringLiteral("rtmp://127.0.0.1:%1/live/s").arg(port)));
        QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 3, 15000);
    }
    // The player reports the end of the stream exactly once.
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 15000);
    // The first server has let go of the port before the second takes it.
    QTRY_VERIFY_WITH_TIMEOUT(!CameraPeer::isListening(port), 10000);
    CameraPeer second;
    QVERIFY2(second.startFfmpegRtmp(port, QSize(160, 120), 25, 30), qPrintable(second.errorOutput()));
    const int before = frames.count();
    // With reconnect on, the player opens the second server by itself and plays at least three
    // more frames.
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 2, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= before + 3, 15000);
}

QTEST_MAIN(TestFFPlayer)
#include "tst_ffplayer.moc"

/*
 * Tests the camera tiles inside a graphics scene: MJPEG tiles against the fault camera, stream
 * tiles against real RTMP and RTSP peers, and CameraPicture's scaling against reference images
 * built here. initTestCase builds the shared fixture and starts one fault camera, and every record
 * made by ipcam points at its port. Each test adds its widget to the fixture's scene and removes
 * it before the stack object is destroyed, then checks both the tile itself and what happens
 * outside it: requests in the fault log, decoded frames or live decode workers.
 */
#include "avcamcontrolv1.h"
#include "camerapeers.h"
#include "camerapicture.h"
#include "cameratile.h"
#include "controlimages.h"
#include "controlsfixture.h"
#include "extavwidget.h"
#include "extmjpegwidget.h"
#include "exttoolwidget.h"
#include "ffplayer.h"
#include "ipcamcontrolv1.h"
#include "mjpegdata.h"
#include "niconwidget.h"
#include "nlabelwidget.h"

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

class TestCameraWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mjpegTileDecodesAtItsSizeOnlyWhileVisible_data();
    void mjpegTileDecodesAtItsSizeOnlyWhileVisible();
    void ptzButtonsSendTheRecordsPaths();
    void tileSaysWhenTheCameraIsDown();
    void streamTilePlaysOnlyWhileVisible_data();
    void streamTilePlaysOnlyWhileVisible();
    void tileKeepsItsClickAndPlace();
    void pictureIsScaledOncePerFrameAndCopiedOneToOne_data();
    void pictureIsScaledOncePerFrameAndCopiedOneToOne();

private:
    IpCamControlV1 *ipcam(const QString &path, const QSizeF &size);
    CameraPeer m_fault;
    quint16 m_port = 0;
    std::unique_ptr<ControlsFixture> m_fixture;
    // Owns every record ipcam hands out, so the raw pointers given to widgets stay valid for the
    // whole run.
    QList<QSharedPointer<IpCamControlV1>> m_records;
};

void TestCameraWidgets::initTestCase()
{
    m_fixture.reset(new ControlsFixture(QSize(800, 600)));
    // A 640x480 frame at 15 fps for the default 60 s; all MJPEG and PTZ tests share this camera,
    // so its request counts accumulate from test to test.
    m_port = m_fault.startFaultCam(QSize(640, 480), 15);
    QVERIFY(m_port);
}

IpCamControlV1 *TestCameraWidgets::ipcam(const QString &path, const QSizeF &size)
{
    // The 10.0 and 20.0 are the tile's place as percentages of the page, which
    // tileKeepsItsClickAndPlace checks as 80,120 on 800x600.
    auto record =
        QSharedPointer<IpCamControlV1>::create(QStringLiteral("rst9001"), QStringLiteral("Porch"), 10.0, 20.0);
    record->setIpaddress(QStringLiteral("127.0.0.1"));
    record->setPort(QString::number(m_port));
    // The tests pass "/mjpeg" for a streaming camera and "/close" for one the tile must report as
    // down.
    record->setInitial(path);
    // Only left and zoom-in get paths; Home is left without one so the test can show that a
    // pathless button sends nothing.
    record->setPtzMoveLeft(QStringLiteral("/ptz/left"));
    record->setPtzZoomIn(QStringLiteral("/ptz/in"));
    record->setShowptz(true);
    record->setShowRound(true);
    record->setWidth(int(size.width()));
    record->setHeight(int(size.height()));
    m_records << record;
    return record.data();
}

void TestCameraWidgets::mjpegTileDecodesAtItsSizeOnlyWhileVisible_data()
{
    QTest::addColumn<QSizeF>("tile");
    // The large tile worked through: 500x420 leaves 480x370, fitted 4:3 is 480x360, which 1/2
    // (320x240) does not cover, so the full 640x480.
    QTest::addColumn<QSize>("decoded");
    // The picture is the tile less 10 px margins and the 30 px caption row; JPEG decodes at 1/1, 1/2, 1/4 or 1/8
    // of 640x480, the smallest that covers the fitted picture.
    QTest::newRow("large tile: 480x360 drawn") << QSizeF(500, 420) << QSize(640, 480);
    // 330x260 leaves 310x210, fitted 280x210, which 1/2 (320x240) covers.
    QTest::newRow("half-size tile: 280x210 drawn") << QSizeF(330, 260) << QSize(320, 240);
    // 260x260 leaves 240x210, fitted 240x180; 1/4 (160x120) is too small, so 1/2.
    QTest::newRow("narrow tile: 240x180 drawn") << QSizeF(260, 260) << QSize(320, 240);
    // 900x700 leaves 880x650, more than the stream, so no reduction at all.
    QTest::newRow("larger than the stream: full size") << QSizeF(900, 700) << QSize(640, 480);
}

void TestCameraWidgets::mjpegTileDecodesAtItsSizeOnlyWhileVisible()
{
    QFETCH(QSizeF, tile);
    QFETCH(QSize, decoded);

    ExtMjpegWidget widget;
    m_fixture->scene.addItem(&widget);
    widget.setControl(ipcam(QStringLiteral("/mjpeg"), tile));
    MjpegData *data = widget.mjpegData();
    // At least two decoded frames before the state and the reduced decode size are checked.
    QTRY_VERIFY(data->decodedFrames() >= 2);
    QCOMPARE(data->state(), MjpegData::Grabbing);
    QTRY_COMPARE(widget.tile()->picture->image()->size(), decoded);
    QVERIFY(!widget.tile()->notice->isVisible());

    // Hiding stops grabbing at once, checked without waiting, and puts none.png in place of the
    // last frame.
    widget.setVisible(false);
    QCOMPARE(data->state(), MjpegData::Stopped);
    QCOMPARE(*widget.tile()->picture->image(), ControlImages::image(QStringLiteral("none.png")));
    const int frames = data->decodedFrames();
    const int requests = m_fault.faultRequests(QStringLiteral("/mjpeg"));
    // For 400 ms after hiding, neither decoded frames nor new /mjpeg requests may appear: the
    // hidden tile neither decodes nor reconnects.
    QTest::qWait(400);
    QCOMPARE(data->decodedFrames(), frames);
    QCOMPARE(m_fault.faultRequests(QStringLiteral("/mjpeg")), requests);

    widget.setVisible(true);
    // Showing it again resumes decoding without another setControl.
    QTRY_VERIFY(data->decodedFrames() > frames);
    // Taken out of the scene before the stack-allocated widget is destroyed at the end of scope.
    m_fixture->scene.removeItem(&widget);
}

void TestCameraWidgets::ptzButtonsSendTheRecordsPaths()
{
    ExtMjpegWidget widget;
    m_fixture->scene.addItem(&widget);
    widget.setControl(ipcam(QStringLiteral("/mjpeg"), QSizeF(400, 330)));
    widget.setPos(0, 0);
    CameraTile *tile = widget.tile();
    // The tools button toggles the PTZ buttons: hidden at first, shown after one click, hidden
    // again after the second.
    QVERIFY(tile->tools->isVisible());
    QVERIFY(!tile->buttons[CameraTile::Left]->isVisible());
    m_fixture->click(ControlsFixture::centre(tile->tools));
    QVERIFY(tile->buttons[CameraTile::Left]->isVisible());
    QVERIFY(tile->buttons[CameraTile::ZoomOut]->isVisible());

    const int before = m_fault.faultRequests(QStringLiteral("/ptz/left"));
    m_fixture->click(ControlsFixture::centre(tile->buttons[CameraTile::Left]));
    // QTRY because the request reaches the fault camera's log asynchronously.
    QTRY_COMPARE(m_fault.faultRequests(QStringLiteral("/ptz/left")), before + 1);
    m_fixture->click(ControlsFixture::centre(tile->buttons[CameraTile::ZoomIn]));
    QTRY_COMPARE(m_fault.faultRequests(QStringLiteral("/ptz/in")), 1);
    // A button without a path sends nothing.
    m_fixture->click(ControlsFixture::centre(tile->buttons[CameraTile::Home]));
    QTest::qWait(200);
    // "/ptz/" matches both paths, so the total is the left requests plus the one zoom-in request,
    // as the compare with 1 above shows there was none before. The 200 ms wait gives a stray Home
    // request time to reach the log.
    QCOMPARE(m_fault.faultRequests(QStringLiteral("/ptz/")), before + 2);

    m_fixture->click(ControlsFixture::centre(tile->tools));
    QVERIFY(!tile->buttons[CameraTile::Left]->isVisible());
    m_fixture->scene.removeItem(&widget);
}

void TestCameraWidgets::tileSaysWhenTheCameraIsDown()
{
    ExtMjpegWidget widget;
    m_fixture->scene.addItem(&widget);
    widget.setControl(ipcam(QStringLiteral("/close"), QSizeF(300, 240)));
    // Short retry delays so a second /close request arrives within the QTRY timeout.
    widget.mjpegData()->setRetryDelays(200, 400);
    QTRY_VERIFY(widget.tile()->notice->isVisible());
    QVERIFY(widget.tile()->notice->text().contains(QLatin1String("connection")));
    // The notice is up, yet the tile keeps grabbing while it is visible.
    QCOMPARE(widget.mjpegData()->state(), MjpegData::Grabbing); // still trying while visible
    QTRY_VERIFY(m_fault.faultRequests(QStringLiteral("/close")) >= 2);
    widget.setVisible(false);
    QVERIFY(!widget.tile()->notice->isVisible());
    QCOMPARE(widget.mjpegData()->retryRemaining(), -1);
    m_fixture->scene.removeItem(&widget);
}

void TestCameraWidgets::streamTilePlaysOnlyWhileVisible_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("url");
    // The %1 in each URL is the port, filled by url.arg(port); the login's space and the
    // password's @ come out percent-encoded while the password's colon stays as it is.
    QTest::newRow("RTMP H.264 from ffmpeg")
        << "rtmp" << "rtmp://127.0.0.1" << "/live/s" << "rtmp://gate%20user:p%40ss:word@127.0.0.1:%1/live/s";
    // A stream camera's host without a scheme is taken as RTSP.
    QTest::newRow("RTSP H.264 from GStreamer")
        << "h264" << "127.0.0.1" << "/test" << "rtsp://gate%20user:p%40ss:word@127.0.0.1:%1/test";
    QTest::newRow("RTSP RTP/JPEG from GStreamer")
        << "jpeg" << "127.0.0.1" << "/test" << "rtsp://gate%20user:p%40ss:word@127.0.0.1:%1/test";
}

void TestCameraWidgets::streamTilePlaysOnlyWhileVisible()
{
    QFETCH(QString, server);
    QFETCH(QString, host);
    QFETCH(QString, path);
    QFETCH(QString, url);

    CameraPeer peer;
    // A fresh free port per row, so rows never share a server.
    const quint16 port = CameraPeer::freePort();
    if (server == QLatin1String("rtmp"))
        QVERIFY(peer.startFfmpegRtmp(port, QSize(640, 360), 25, 60));
    else
        QVERIFY2(peer.startRtsp(port, server, QSize(640, 360), 25, 60), qPrintable(peer.errorOutput()));
    AVCamControlV1 record(QStringLiteral("rst9002"), QStringLiteral("Gate"), 0, 0);
    record.setIpaddress(host);
    record.setPort(QString::number(port));
    record.setInitial(path);
    record.setLogin(QStringLiteral("gate user"));
    record.setPassword(QStringLiteral("p@ss:word"));
    record.setWidth(340);
    record.setHeight(250);

    ExtAVWidget widget;
    m_fixture->scene.addItem(&widget);
    widget.setControl(&record);
    // FullyEncoded compares the exact text of the URL the tile builds, credentials included.
    QCOMPARE(widget.streamUrl().toString(QUrl::FullyEncoded), url.arg(port));
    // Up to 15 s each for the player to reach Playing and for the first scaled picture.
    QTRY_VERIFY_WITH_TIMEOUT(widget.player()->state() == FFPlayer::Playing, 15000);
    // 640x360 into the 320x230 picture: scaled while converted, aspect kept.
    QTRY_COMPARE_WITH_TIMEOUT(widget.tile()->picture->image()->size(), QSize(320, 180), 15000);
    // Exactly one decode worker is alive while the tile plays.
    QTRY_COMPARE(FFPlayer::liveWorkers(), 1);
    // The test pattern's colour bars, not a flat or black picture.
    QSet<QRgb> colours;
    const QSharedPointer<QImage> picture = widget.tile()->picture->image();
    for (int x = 0; x < picture->width(); x += 4)
        colours.insert(picture->pixel(x, picture->height() / 3) & 0xe0e0e0);
    QVERIFY2(colours.size() >= 4, qPrintable(QString::number(colours.size())));

    widget.setVisible(false);
    // Hiding stops the player at once; its worker may end a little later, hence QTRY for the
    // count.
    QVERIFY(!widget.player()->isRunning());
    QTRY_COMPARE(FFPlayer::liveWorkers(), 0);
    QCOMPARE(*widget.tile()->picture->image(), ControlImages::image(QStringLiteral("none.png")));
    m_fixture->scene.removeItem(&widget);
}

void TestCameraWidgets::tileKeepsItsClickAndPlace()
{
    NGraphicsWidget page;
    page.setSize(QSizeF(800, 600));
    m_fixture->scene.addItem(&page);
    // Parented to page, so it is deleted with the page at the end of scope.
    auto *widget = new ExtMjpegWidget(&page);
    const IpCamControlV1 *record = ipcam(QStringLiteral("/mjpeg"), QSizeF(200, 160));
    widget->setControl(record);
    // The tile's objectName is the record's uid.
    QCOMPARE(widget->objectName(), record->uid());
    QCOMPARE(widget->pos(), QPointF(80, 120)); // 10 % and 20 % of the page
    QVERIFY(widget->isMovable());
    QSignalSpy clicked(widget, &NBaseWidget::clicked);
    // A click at 100,60 inside the 200x160 tile emits clicked exactly once.
    m_fixture->click(ControlsFixture::at(widget, QPointF(100, 60)));
    QCOMPARE(clicked.count(), 1);
    m_fixture->scene.removeItem(&page);
}

void TestCameraWidgets::pictureIsScaledOncePerFrameAndCopiedOneToOne_data()
{
    QTest::addColumn<qreal>("viewScale");
    QTest::addColumn<QSize>("frameSize");
    QTest::addColumn<QSize>("drawn");
    // A frame fitted into a 300x150 picture (200x150 of it), and the window scaling the scene. Beyond a halving the
    // frame is area-averaged, within it filtered bilinearly, and a frame shrunk by less than a tenth sampled nearest.
    QTest::newRow("view 1:1, large frame") << 1.0 << QSize(640, 480) << QSize(200, 150);
    QTest::newRow("view 1:1, frame within a halving") << 1.0 << QSize(320, 240) << QSize(200, 150);
    // Shrunk by less than a tenth: sampled nearest.
    QTest::newRow("view 1:1, frame a twentieth too large") << 1.0 << QSize(212, 159) << QSize(200, 150);
    // 0.6 of 200x150 is 120x90 device pixels; 240 < 320, so area-averaged.
    QTest::newRow("view scaled to 0.6") << 0.6 << QSize(320, 240) << QSize(120, 90);
    // 1.5 gives 300x225: within a halving, and with 3000 >= 2880 and 2250 >= 2160 shrunk by less
    // than a tenth, so sampled nearest too.
    QTest::newRow("view scaled to 1.5") << 1.5 << QSize(320, 240) << QSize(300, 225);
}

namespace {

// The frame scaled once, as a reference made apart from the tile: what every paint must then copy as it is.
QImage onceScaled(const QImage &frame, const QSize &size)
{
    // Within a halving both ways: drawn with a painter, bilinear unless the shrink is slight.
    if (size.width() * 2 >= frame.width() && size.height() * 2 >= frame.height()) {
        // Slight means a shrink, not a growth, in both directions, with each side at least 90 % of
        // the frame's.
        const bool slight = size.width() <= frame.width() && size.height() <= frame.height() &&
                            size.width() * 10 >= frame.width() * 9 && size.height() * 10 >= frame.height() * 9;
        QImage out(size, QImage::Format_RGB32);
        QPainter p(&out);
        p.setRenderHint(QPainter::SmoothPixmapTransform, !slight);
        p.drawImage(QRect(QPoint(0, 0), size), frame);
        return out;
    }
    // Beyond a halving: QImage's smooth scaling, converted to RGB32 to compare with the grabbed
    // pixels.
    return frame.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
}

} // namespace

void TestCameraWidgets::pictureIsScaledOncePerFrameAndCopiedOneToOne()
{
    QFETCH(qreal, viewScale);
    QFETCH(QSize, frameSize);
    QFETCH(QSize, drawn);

    // Each hue gives a different frame with a diagonal gradient and a hard-edged white block, so
    // frames differ and the scaling filter shows in the pixels.
    const auto frame = [&](int hue) {
        QImage image(frameSize, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, frameSize.width(), frameSize.height());
        g.setColorAt(0, QColor::fromHsv(hue, 255, 255));
        g.setColorAt(1, QColor::fromHsv((hue + 150) % 360, 255, 90));
        p.fillRect(image.rect(), g);
        p.fillRect(frameSize.width() / 6, frameSize.height() / 5, frameSize.width() / 3, frameSize.height() / 4,
                   Qt::white);
        return image;
    };
    // The view scale turns scene sizes into device pixels, where drawnRect and the grabs are
    // measured.
    m_fixture->view.setTransform(QTransform::fromScale(viewScale, viewScale));
    CameraPicture picture;
    picture.setFillMode(NImageWidget::PreserveAspectFit);
    picture.setSmooth(true);
    picture.setSize(QSizeF(300, 150));
    picture.setPos(40, 30);
    m_fixture->scene.addItem(&picture);
    // A scene larger than the view scrolls; the top left corner stays in sight.
    m_fixture->view.centerOn(0, 0);

    const QImage first = frame(0);
    picture.setImage(first);
    QImage shown;
    // Three paints of the same frame must scale it only once.
    for (int paint = 0; paint < 3; ++paint)
        shown = m_fixture->view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.scaledFrames(), 1);
    QCOMPARE(picture.drawnRect().size(), drawn);
    // Centred in the picture's area, in device pixels.
    const QRectF area = m_fixture->view.mapFromScene(picture.mapRectToScene(picture.boundingRect())).boundingRect();
    QVERIFY2(qAbs(picture.drawnRect().center().x() - area.center().x()) <= 1.5,
             qPrintable(QStringLiteral("%1 vs %2").arg(picture.drawnRect().center().x()).arg(area.center().x())));
    // Exactly the once-scaled frame: nothing is scaled or filtered again while painting.
    QCOMPARE(shown.copy(picture.drawnRect()), onceScaled(first, drawn));

    // A new frame is scaled once more; so is the same frame at a new size.
    const QImage second = frame(200);
    picture.setImage(second);
    // Two paints of the new frame still add only one scale.
    m_fixture->view.viewport()->grab();
    shown = m_fixture->view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.scaledFrames(), 2);
    QCOMPARE(shown.copy(picture.drawnRect()), onceScaled(second, drawn));
    // Doubling the picture's size scales the same frame once more and doubles the drawn size.
    picture.setSize(QSizeF(600, 300));
    m_fixture->view.viewport()->grab();
    m_fixture->view.viewport()->grab();
    QCOMPARE(picture.scaledFrames(), 3);
    QCOMPARE(picture.drawnRect().size(), drawn * 2);

    // A frame already converted to the drawn size (as the stream player delivers it) is copied as it is.
    const QImage exact = second.scaled(drawn * 2);
    picture.setImage(exact);
    shown = m_fixture->view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.scaledFrames(), 3);
    QCOMPARE(shown.copy(picture.drawnRect()).size(), exact.size());
    // Only the part of the drawn rect inside the grab is compared pixel by pixel, against exact's
    // top-left corner at the same size.
    QCOMPARE(shown.copy(picture.drawnRect().intersected(shown.rect())),
             exact.copy(QRect(QPoint(0, 0), picture.drawnRect().intersected(shown.rect()).size())));

    m_fixture->scene.removeItem(&picture);
    // Back to an unscaled view for the rows and tests that follow.
    m_fixture->view.setTransform(QTransform());
}

QTEST_MAIN(TestCameraWidgets)
#include "tst_camerawidgets.moc"

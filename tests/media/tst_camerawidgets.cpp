#include "avcamcontrolv1.h"
#include "camerapeers.h"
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
#include "nimagewidget.h"
#include "nlabelwidget.h"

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
    void streamTilePlaysOnlyWhileVisible();
    void tileKeepsItsClickAndPlace();

private:
    IpCamControlV1 *ipcam(const QString &path, const QSizeF &size);
    CameraPeer m_fault;
    quint16 m_port = 0;
    std::unique_ptr<ControlsFixture> m_fixture;
    QList<QSharedPointer<IpCamControlV1>> m_records;
};

void TestCameraWidgets::initTestCase()
{
    m_fixture.reset(new ControlsFixture(QSize(800, 600)));
    m_port = m_fault.startFaultCam(QSize(640, 480), 15);
    QVERIFY(m_port);
}

IpCamControlV1 *TestCameraWidgets::ipcam(const QString &path, const QSizeF &size)
{
    auto record =
        QSharedPointer<IpCamControlV1>::create(QStringLiteral("rst9001"), QStringLiteral("Porch"), 10.0, 20.0);
    record->setIpaddress(QStringLiteral("127.0.0.1"));
    record->setPort(QString::number(m_port));
    record->setInitial(path);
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
    QTest::addColumn<QSize>("decoded");
    // The picture is the tile less 10 px margins; JPEG decodes at 1/1, 1/2, 1/4 or 1/8 of 640x480.
    QTest::newRow("large tile") << QSizeF(500, 420) << QSize(640, 480);
    QTest::newRow("half-size tile") << QSizeF(330, 260) << QSize(320, 240);
    QTest::newRow("narrow tile") << QSizeF(260, 260) << QSize(320, 240);
}

void TestCameraWidgets::mjpegTileDecodesAtItsSizeOnlyWhileVisible()
{
    QFETCH(QSizeF, tile);
    QFETCH(QSize, decoded);

    ExtMjpegWidget widget;
    m_fixture->scene.addItem(&widget);
    widget.setControl(ipcam(QStringLiteral("/mjpeg"), tile));
    MjpegData *data = widget.mjpegData();
    QTRY_VERIFY(data->decodedFrames() >= 2);
    QCOMPARE(data->state(), MjpegData::Grabbing);
    QTRY_COMPARE(widget.tile()->picture->image()->size(), decoded);
    QVERIFY(!widget.tile()->notice->isVisible());

    widget.setVisible(false);
    QCOMPARE(data->state(), MjpegData::Stopped);
    QCOMPARE(*widget.tile()->picture->image(), ControlImages::image(QStringLiteral("none.png")));
    const int frames = data->decodedFrames();
    const int requests = m_fault.faultRequests(QStringLiteral("/mjpeg"));
    QTest::qWait(400);
    QCOMPARE(data->decodedFrames(), frames);
    QCOMPARE(m_fault.faultRequests(QStringLiteral("/mjpeg")), requests);

    widget.setVisible(true);
    QTRY_VERIFY(data->decodedFrames() > frames);
    m_fixture->scene.removeItem(&widget);
}

void TestCameraWidgets::ptzButtonsSendTheRecordsPaths()
{
    ExtMjpegWidget widget;
    m_fixture->scene.addItem(&widget);
    widget.setControl(ipcam(QStringLiteral("/mjpeg"), QSizeF(400, 330)));
    widget.setPos(0, 0);
    CameraTile *tile = widget.tile();
    QVERIFY(tile->tools->isVisible());
    QVERIFY(!tile->buttons[CameraTile::Left]->isVisible());
    m_fixture->click(ControlsFixture::centre(tile->tools));
    QVERIFY(tile->buttons[CameraTile::Left]->isVisible());
    QVERIFY(tile->buttons[CameraTile::ZoomOut]->isVisible());

    const int before = m_fault.faultRequests(QStringLiteral("/ptz/left"));
    m_fixture->click(ControlsFixture::centre(tile->buttons[CameraTile::Left]));
    QTRY_COMPARE(m_fault.faultRequests(QStringLiteral("/ptz/left")), before + 1);
    m_fixture->click(ControlsFixture::centre(tile->buttons[CameraTile::ZoomIn]));
    QTRY_COMPARE(m_fault.faultRequests(QStringLiteral("/ptz/in")), 1);
    // A button without a path sends nothing.
    m_fixture->click(ControlsFixture::centre(tile->buttons[CameraTile::Home]));
    QTest::qWait(200);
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
    widget.mjpegData()->setRetryDelays(200, 400);
    QTRY_VERIFY(widget.tile()->notice->isVisible());
    QVERIFY(widget.tile()->notice->text().contains(QLatin1String("connection")));
    QCOMPARE(widget.mjpegData()->state(), MjpegData::Grabbing); // still trying while visible
    QTRY_VERIFY(m_fault.faultRequests(QStringLiteral("/close")) >= 2);
    widget.setVisible(false);
    QVERIFY(!widget.tile()->notice->isVisible());
    QCOMPARE(widget.mjpegData()->retryRemaining(), -1);
    m_fixture->scene.removeItem(&widget);
}

void TestCameraWidgets::streamTilePlaysOnlyWhileVisible()
{
    CameraPeer rtmp;
    const quint16 port = CameraPeer::freePort();
    QVERIFY(rtmp.startFfmpegRtmp(port, QSize(640, 360), 25, 60));
    AVCamControlV1 record(QStringLiteral("rst9002"), QStringLiteral("Gate"), 0, 0);
    record.setIpaddress(QStringLiteral("rtmp://127.0.0.1"));
    record.setPort(QString::number(port));
    record.setInitial(QStringLiteral("/live/s"));
    record.setLogin(QStringLiteral("gate user"));
    record.setPassword(QStringLiteral("p@ss:word"));
    record.setWidth(340);
    record.setHeight(250);

    ExtAVWidget widget;
    m_fixture->scene.addItem(&widget);
    widget.setControl(&record);
    QCOMPARE(widget.streamUrl().toString(QUrl::FullyEncoded),
             QStringLiteral("rtmp://gate%20user:p%40ss:word@127.0.0.1:%1/live/s").arg(port));
    QTRY_VERIFY_WITH_TIMEOUT(widget.player()->state() == FFPlayer::Playing, 15000);
    // 640x360 into the 320x230 picture: scaled while converted, aspect kept.
    QTRY_COMPARE_WITH_TIMEOUT(widget.tile()->picture->image()->size(), QSize(320, 180), 15000);
    QTRY_COMPARE(FFPlayer::liveWorkers(), 1);

    widget.setVisible(false);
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
    auto *widget = new ExtMjpegWidget(&page);
    const IpCamControlV1 *record = ipcam(QStringLiteral("/mjpeg"), QSizeF(200, 160));
    widget->setControl(record);
    QCOMPARE(widget->objectName(), record->uid());
    QCOMPARE(widget->pos(), QPointF(80, 120)); // 10 % and 20 % of the page
    QVERIFY(widget->isMovable());
    QSignalSpy clicked(widget, &NBaseWidget::clicked);
    m_fixture->click(ControlsFixture::at(widget, QPointF(100, 60)));
    QCOMPARE(clicked.count(), 1);
    m_fixture->scene.removeItem(&page);
}

QTEST_MAIN(TestCameraWidgets)
#include "tst_camerawidgets.moc"

// Camera tiles on a room page of the real panel: the main window opens a project whose home page carries an MJPEG
// camera (ffmpeg's own MJPEG server) and a stream camera (ffmpeg serving H.264 over RTMP), both on 127.0.0.1.
// ffmpeg serves one viewer per run and ends when that viewer goes, so a server that ended is a server that saw its
// connection closed.

#include "basecontrolv1.h"
#include "camerapeers.h"
#include "camerapicture.h"
#include "cameratile.h"
#include "extavwidget.h"
#include "extmjpegwidget.h"
#include "exttoolwidget.h"
#include "ffplayer.h"
#include "maincontentform.h"
#include "maincontentworker.h"
#include "mainwindow.h"
#include "mjpegdata.h"
#include "nappsettings.h"
#include "ncoreapp.h"
#include "niconwidget.h"
#include "nlabelwidget.h"
#include "nresources.h"
#include "nstackwidget.h"
#include "projectbuilder.h"
#include "projectstorage.h"
#include "ptzmanager.h"
#include "mainstructv1.h"
#include "roomformv1.h"
#include "roomsv1.h"

#include <QDir>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Frame sizes, frame rate and seconds handed to both ffmpeg starts in startServers; Rate matches
// the fps="10" that both tile records on the page ask for.
const QSize MjpegSize(640, 480);
const QSize RtmpSize(640, 360);
constexpr int Rate = 10;
constexpr int ServerSeconds = 150;

// Builds the home page body with two records in a fixed order: the ipcam record is control 0 and
// the avcam record control 1, which initTestCase checks by uid. Only the left and zoom-in PTZ
// paths are filled in, so every other PTZ button (Home among them) has an empty path, and the
// click test relies on that. Only the ipcam record has showptz set, so only its tile offers the
// tools button.
QString camerasPage(quint16 mjpegPort, quint16 rtmpPort)
{
    return QStringLiteral("\n <ipcam camname=\"Porch\" ipaddress=\"127.0.0.1\" port=\"%1\" initial=\"/cam\" posX=\"2\""
                          " posY=\"5\" zIndex=\"0.5\" width=\"460\" height=\"330\" showptz=\"true\" showRound=\"false\""
                          " ptzMoveLeft=\"/ptz/left\" ptzZoomIn=\"/ptz/in\" fps=\"10\"/>\n"
                          " <avcam camname=\"Gate\" ipaddress=\"rtmp://127.0.0.1\" port=\"%2\" initial=\"/live/s\""
                          " posX=\"50\" posY=\"5\" zIndex=\"0.5\" width=\"460\" height=\"330\" showptz=\"false\""
                          " showRound=\"true\" fps=\"10\"/>\n")
        .arg(mjpegPort)
        .arg(rtmpPort);
}

} // namespace

// Qt Test runs the private slots in their declared order, and all of them share one window and one
// pair of servers. Each test first shows the home page. The leaving test ends both servers and
// starts them again on the same ports, so the tests after it still find streams to show.
class TestCameraRoom : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void tilesShowLiveFramesWhileThePageIsShown();
    void leavingThePageClosesBothStreamsAndComingBackReopensThem();
    void clickOnATileKeepsThePageAndItsToolsSendPtz();
    void tileIsDraggedInAdministrationMode();

private:
    // Maps a scene point to the view and sends a synthesized mouse event straight to the viewport,
    // so the event is handled before the call returns.
    void send(QEvent::Type type, const QPointF &scenePos, Qt::MouseButton button, Qt::MouseButtons buttons);
    // A left press followed by a release at the same point; the release carries NoButton as the
    // held buttons.
    void click(const QPointF &scenePos);
    RoomFormV1 *homePage() const;
    void showHome();
    void showOtherPage();
    bool startServers();
    // The tile's picture area as the user sees it: a grab of the window's view.
    QImage grabPicture(const CameraTile *tile) const;

    // Project storage root for the run; the project folder is created under it in initTestCase.
    QTemporaryDir m_documents;
    CameraPeer m_mjpeg;
    CameraPeer m_rtmp;
    // Picked once in initTestCase and reused when the servers restart, so the tile records keep
    // pointing at live servers.
    quint16 m_mjpegPort = 0;
    quint16 m_rtmpPort = 0;
    QScopedPointer<MainWindow> m_window;
    // Found among the home page's items in initTestCase; the page holds them and the test only
    // points at them.
    ExtMjpegWidget *m_ipcam = nullptr;
    ExtAVWidget *m_avcam = nullptr;
};

// The && short-circuits, so the RTMP server is never started if the MJPEG start fails. This runs
// once in initTestCase and again in the leaving test after both servers have ended.
bool TestCameraRoom::startServers()
{
    return m_mjpeg.startFfmpegMjpeg(m_mjpegPort, MjpegSize, Rate, ServerSeconds)
           && m_rtmp.startFfmpegRtmp(m_rtmpPort, RtmpSize, Rate, ServerSeconds);
}

void TestCameraRoom::initTestCase()
{
    NResources::init();
    QVERIFY(m_documents.isValid());
    // Neither port is bound before the next freePort call, so the two calls could return the same
    // port; the check that follows catches that.
    m_mjpegPort = CameraPeer::freePort();
    m_rtmpPort = CameraPeer::freePort();
    QVERIFY(m_mjpegPort != m_rtmpPort);
    // On failure the message joins the error output of both peers, because either start may be the
    // one that failed.
    QVERIFY2(startServers(), qPrintable(m_mjpeg.errorOutput() + m_rtmp.errorOutput()));

    // Set before the builder writes the project and before the window opens, so the folder created
    // below lies where the window looks for projects.
    ProjectStorage::setDocumentsLocation(m_documents.path());
    const QString folder = m_documents.path() + QStringLiteral("/hearthly/cameras.hrp");
    QVERIFY(QDir().mkpath(folder));
    ProjectBuilder project(folder);
    // The controller port is one nobody listens on. The window (820x540 in these settings) scales the page: the
    // tiles draw their pictures scaled.
    project.config(ProjectBuilder::LightStart, ProjectBuilder::HeatStart,
                   {{QStringLiteral("ipport"), QString::number(CameraPeer::freePort())},
                    {QStringLiteral("writearchive"), QStringLiteral("false")},
                    {QStringLiteral("writealarm"), QStringLiteral("false")},
                    {QStringLiteral("show_settings"), QStringLiteral("false")}});
    project.page(QStringLiteral("main_config.xml"), camerasPage(m_mjpegPort, m_rtmpPort),
                 QStringLiteral("name=\"home\" textB=\"Home\""));

    m_window.reset(new MainWindow);
    // The spy is made before show() because the project may open during show(); count() > 0 covers
    // that case, and wait() covers a later emit.
    QSignalSpy opened(m_window.data(), &MainWindow::projectOpened);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.data()));
    QVERIFY(opened.count() > 0 || opened.wait(15000));
    RoomFormV1 *home = homePage();
    QVERIFY(home);
    // Only direct children of the page content are searched; dynamic_cast picks the two camera
    // kinds out of the other graphics items.
    for (QGraphicsItem *item : home->content()->childItems()) {
        if (auto *tile = dynamic_cast<ExtMjpegWidget *>(item))
            m_ipcam = tile;
        if (auto *tile = dynamic_cast<ExtAVWidget *>(item))
            m_avcam = tile;
    }
    QVERIFY(m_ipcam);
    QVERIFY(m_avcam);
    // A tile's objectName equals its record's uid, which ties each widget to record 0 or record 1
    // of the page.
    QCOMPARE(m_ipcam->objectName(), home->room()->controlAt(0)->uid());
    QCOMPARE(m_avcam->objectName(), home->room()->controlAt(1)->uid());
}

void TestCameraRoom::cleanupTestCase()
{
    m_window.reset();
    m_mjpeg.stop();
    m_rtmp.stop();
}

RoomFormV1 *TestCameraRoom::homePage() const
{
    // qobject_cast yields null if the widget at HomeIndex is not a room page; initTestCase
    // verifies that it is not null.
    return qobject_cast<RoomFormV1 *>(m_window->contentPage()->pageStack()->widget(MainContentWorker::HomeIndex));
}

void TestCameraRoom::showHome()
{
    m_window->contentPage()->pageStack()->setCurrentIndex(MainContentWorker::HomeIndex);
}

// Switches to the first stack index other than HomeIndex. If the stack holds only the home page,
// nothing changes.
void TestCameraRoom::showOtherPage()
{
    NStackWidget *stack = m_window->contentPage()->pageStack();
    for (int i = 0; i < stack->count(); ++i) {
        if (i != MainContentWorker::HomeIndex) {
            stack->setCurrentIndex(i);
            return;
        }
    }
}

void TestCameraRoom::send(QEvent::Type type, const QPointF &scenePos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QWidget *viewport = m_window->viewport();
    const QPoint p = m_window->mapFromScene(scenePos);
    QMouseEvent event(type, p, viewport->mapToGlobal(p), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

void TestCameraRoom::click(const QPointF &scenePos)
{
    send(QEvent::MouseButtonPress, scenePos, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, scenePos, Qt::LeftButton, Qt::NoButton);
}

QImage TestCameraRoom::grabPicture(const CameraTile *tile) const
{
    const QImage view = m_window->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The picture's local rect is mapped to the scene, then to a view polygon, whose bounding rect
    // is the area in viewport pixels.
    const QRect area = m_window->mapFromScene(tile->picture->mapRectToScene(tile->picture->boundingRect()))
                           .boundingRect();
    // The middle of the picture: inside the fitted frame whatever the letterbox bars take.
    const int dx = area.width() / 4;
    // For example, a 400x300 area gives dx 100 and dy 75, so the middle 200x150 pixels are copied.
    const int dy = area.height() / 4;
    return view.copy(area.adjusted(dx, dy, -dx, -dy));
}

namespace {

// Samples every fifth pixel in both directions. The mask keeps the top three bits of each of red,
// green and blue and drops alpha, so neighbouring shades count as one colour; the result is at
// most 512.
int distinctColours(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 5) {
        for (int x = 0; x < image.width(); x += 5)
            colours.insert(image.pixel(x, y) & 0xe0e0e0);
    }
    return colours.size();
}

// A sampled pixel with a gray level below 16 counts as dark, and more than half dark samples means
// mostly black. An empty image has no samples and returns true, so a null grab also fails the
// test.
bool mostlyBlack(const QImage &image)
{
    int dark = 0, all = 0;
    for (int y = 0; y < image.height(); y += 5) {
        for (int x = 0; x < image.width(); x += 5) {
            dark += qGray(image.pixel(x, y)) < 16 ? 1 : 0;
            ++all;
        }
    }
    return all == 0 || dark * 2 > all;
}

} // namespace

void TestCameraRoom::tilesShowLiveFramesWhileThePageIsShown()
{
    showHome();
    // Checked without waiting: showing the page must already have put the MJPEG source into
    // Grabbing.
    QCOMPARE(m_ipcam->mjpegData()->state(), MjpegData::Grabbing);
    QTRY_VERIFY_WITH_TIMEOUT(m_ipcam->mjpegData()->decodedFrames() >= 3, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(m_avcam->player()->decodedFrames() >= 3, 15000);
    QCOMPARE(m_avcam->player()->state(), FFPlayer::Playing);

    // Both tiles must show a varied picture that keeps changing, with their notice hidden.
    for (CameraTile *tile : {m_ipcam->tile(), m_avcam->tile()}) {
        const QImage first = grabPicture(tile);
        QVERIFY(!first.isNull());
        QVERIFY(!mostlyBlack(first));
        // ffmpeg's test pattern: colour bars, not the one-coloured "no picture" image.
        QVERIFY2(distinctColours(first) >= 5, qPrintable(QString::number(distinctColours(first))));
        // Live: the pattern's moving parts change what the view shows.
        QTRY_VERIFY_WITH_TIMEOUT(grabPicture(tile) != first, 5000);
        QVERIFY(!tile->notice->isVisible());
    }
}

void TestCameraRoom::leavingThePageClosesBothStreamsAndComingBackReopensThem()
{
    showHome();
    QTRY_VERIFY_WITH_TIMEOUT(m_ipcam->mjpegData()->decodedFrames() >= 3, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(m_avcam->player()->state() == FFPlayer::Playing, 15000);
    // Both streams must be connected before leaving, so their ending afterwards is caused by the
    // page switch.
    QVERIFY(CameraPeer::connectionsTo(m_mjpegPort) >= 1);
    QVERIFY(CameraPeer::connectionsTo(m_rtmpPort) >= 1);

    showOtherPage();
    // Checked at once after the switch: leaving the page stops both sources synchronously.
    QCOMPARE(m_ipcam->mjpegData()->state(), MjpegData::Stopped);
    QVERIFY(!m_avcam->player()->isRunning());
    // Both servers see their viewer go and end.
    QTRY_VERIFY_WITH_TIMEOUT(!m_mjpeg.isRunning(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_rtmp.isRunning(), 10000);
    // The static live worker count falls to zero once the stream player's worker has finished.
    QTRY_COMPARE(FFPlayer::liveWorkers(), 0);
    // Counters are taken after everything has stopped; after 1.5 s they must be unchanged, which
    // shows that nothing decodes or reconnects in the background.
    const int mjpegFrames = m_ipcam->mjpegData()->decodedFrames();
    const int streamFrames = m_avcam->player()->decodedFrames();
    const int requests = m_ipcam->mjpegData()->requestCount();
    QTest::qWait(1500);
    QCOMPARE(m_ipcam->mjpegData()->decodedFrames(), mjpegFrames);
    QCOMPARE(m_avcam->player()->decodedFrames(), streamFrames);
    // Nothing is retried while the page is away.
    QCOMPARE(m_ipcam->mjpegData()->requestCount(), requests);

    // Both servers ended when their viewer left, so they are started again on the same ports
    // before the page returns.
    QVERIFY2(startServers(), qPrintable(m_mjpeg.errorOutput() + m_rtmp.errorOutput()));
    showHome();
    QTRY_VERIFY_WITH_TIMEOUT(m_ipcam->mjpegData()->decodedFrames() >= mjpegFrames + 3, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(m_avcam->player()->decodedFrames() >= streamFrames + 3, 15000);
    // Exactly one worker and one connection per port: coming back opens each stream once, with no
    // leftover or duplicate connection.
    QCOMPARE(FFPlayer::liveWorkers(), 1);
    QCOMPARE(CameraPeer::connectionsTo(m_mjpegPort), 1);
    QCOMPARE(CameraPeer::connectionsTo(m_rtmpPort), 1);
    for (CameraTile *tile : {m_ipcam->tile(), m_avcam->tile()}) {
        const QImage first = grabPicture(tile);
        QVERIFY(distinctColours(first) >= 5);
        QTRY_VERIFY_WITH_TIMEOUT(grabPicture(tile) != first, 5000);
    }
}

void TestCameraRoom::clickOnATileKeepsThePageAndItsToolsSendPtz()
{
    showHome();
    NStackWidget *stack = m_window->contentPage()->pageStack();
    QTRY_VERIFY_WITH_TIMEOUT(m_ipcam->mjpegData()->decodedFrames() >= 3, 15000);
    CameraTile *tile = m_ipcam->tile();
    PtzManager *ptz = m_ipcam->ptzManager();
    // Baseline, since earlier tests may already have sent PTZ requests.
    const int sent = ptz->sentCount();

    // A touch on the picture: the page has nothing to do for a camera; the camera keeps streaming.
    QSignalSpy clicked(m_ipcam, &NBaseWidget::clicked);
    // A click on the picture centre emits clicked once, keeps the home page, leaves the PTZ
    // buttons hidden and sends nothing; frames keep arriving afterwards.
    click(tile->picture->mapToScene(tile->picture->boundingRect().center()));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(stack->currentIndex(), int(MainContentWorker::HomeIndex));
    QVERIFY(!tile->buttons[CameraTile::Left]->isVisible());
    QCOMPARE(ptz->sentCount(), sent);
    const int frames = m_ipcam->mjpegData()->decodedFrames();
    QTRY_VERIFY_WITH_TIMEOUT(m_ipcam->mjpegData()->decodedFrames() > frames + 2, 5000);

    // The tools button opens the PTZ buttons; a press sends the record's path to the camera.
    QVERIFY(tile->tools->isVisible());
    // The avcam record has showptz="false", so its tile has no tools button.
    QVERIFY(!m_avcam->tile()->tools->isVisible());
    click(tile->tools->mapToScene(tile->tools->boundingRect().center()));
    QVERIFY(tile->buttons[CameraTile::Left]->isVisible());
    QVERIFY(tile->buttons[CameraTile::ZoomOut]->isVisible());
    QCOMPARE(stack->currentIndex(), int(MainContentWorker::HomeIndex));
    // Left has the path /ptz/left in the record, so exactly one request is counted.
    click(tile->buttons[CameraTile::Left]->mapToScene(tile->buttons[CameraTile::Left]->boundingRect().center()));
    QCOMPARE(ptz->sentCount(), sent + 1);
    // A button whose path the record leaves empty sends nothing.
    QTRY_VERIFY(!ptz->isBusy());
    click(tile->buttons[CameraTile::Home]->mapToScene(tile->buttons[CameraTile::Home]->boundingRect().center()));
    QCOMPARE(ptz->sentCount(), sent + 1);
    // A second click on tools hides the buttons again, and the MJPEG source is still grabbing
    // after all the clicks.
    click(tile->tools->mapToScene(tile->tools->boundingRect().center()));
    QVERIFY(!tile->buttons[CameraTile::Left]->isVisible());
    QCOMPARE(m_ipcam->mjpegData()->state(), MjpegData::Grabbing);
}

void TestCameraRoom::tileIsDraggedInAdministrationMode()
{
    NAppSettings &settings = NCoreApp::instance()->settings();
    // Administration mode is turned on, then the page is left and shown again, so home is shown
    // anew with the setting on.
    settings.setValue(NAppSettings::ShowSettings, true);
    showOtherPage();
    showHome();
    RoomFormV1 *home = homePage();
    BaseControlV1 *record = home->room()->controlAt(1);
    const double x = record->posX();
    const double y = record->posY();

    // A point in the tile's own coordinates, inside its 460x330 size. isDragging is polled rather
    // than checked at once, since dragging may begin some time after the press.
    const QPointF from = m_avcam->mapToScene(QPointF(200, 150));
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(m_avcam->isDragging(), 5000);
    // Two moves of (-20, 15) each end at (-40, 30), to the left and down, so the record's posX
    // must drop and its posY must grow.
    send(QEvent::MouseMove, from + QPointF(-20, 15), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, from + QPointF(-40, 30), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from + QPointF(-40, 30), Qt::LeftButton, Qt::NoButton);
    QVERIFY(!m_avcam->isDragging());
    QVERIFY(record->posX() < x);
    QVERIFY(record->posY() > y);
    // The end of the drag wrote the page file: the new place is on disk and nothing is left to save.
    QVERIFY(!home->room()->isModified());
    RoomsV1 saved;
    QVERIFY(saved.load(NCoreApp::instance()->projectDir(), {QStringLiteral("main_config.xml")}));
    QVERIFY(saved.mainProject() && saved.mainProject()->controlCount() > 1);
    QVERIFY(qAbs(saved.mainProject()->controlAt(1)->posX() - record->posX()) < 0.001);
    QVERIFY(qAbs(saved.mainProject()->controlAt(1)->posY() - record->posY()) < 0.001);
    // Turned back off, so the window is left in standard mode.
    settings.setValue(NAppSettings::ShowSettings, false);
}

QTEST_MAIN(TestCameraRoom)
#include "tst_cameraroom.moc"

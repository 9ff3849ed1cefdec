/*
 * Drives a PtzManager against a local camera peer and uses the peer's log of received requests to
 * check that each button press sends one GET for its configured path. Each test builds its own
 * manager through configure, which points it at the peer's port and sets one path per button under
 * an optional prefix. Log lines have the form "GET <path> auth=<scheme>", and the /basic and
 * /digest prefixes are expected to log Basic and Digest authorization. Other tests cover presses
 * that must send nothing, and presses made while an earlier request to a slow path is still
 * pending.
 */
#include "camerapeers.h"
#include "ptzmanager.h"

#include <QtTest>

#include <functional>

using Press = std::function<void(PtzManager &)>;
// Registers the std::function type with Qt's metatype system so that addColumn<Press> and QFETCH
// can carry it through the data rows.
Q_DECLARE_METATYPE(Press)

class TestPtzManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void eachButtonRequestsItsPath_data();
    void eachButtonRequestsItsPath();
    void emptyPathOrHostSendsNothing();
    void pressesAgainstASlowCameraDoNotPileUp();

private:
    static void configure(PtzManager &ptz, quint16 port, const QString &prefix);
    CameraPeer m_peer;
    quint16 m_port = 0;
};

void TestPtzManager::initTestCase()
{
    m_port = m_peer.startFaultCam(QSize(32, 32));
    // A zero port means the peer did not start; a failure in initTestCase skips every test
    // function, and all of them send to this port.
    QVERIFY(m_port);
}

void TestPtzManager::configure(PtzManager &ptz, quint16 port, const QString &prefix)
{
    ptz.setHost(QStringLiteral("http://127.0.0.1:1")); // the port setting wins over the host's
    ptz.setPort(QString::number(port));
    ptz.setLogin(QStringLiteral("viewer"));
    // The marker word in this password is searched for in the peer log after each press, to show
    // that credentials never appear in a logged line.
    ptz.setPassword(QStringLiteral("s3cret pass"));
    ptz.setMoveLeft(prefix + "/ptz/left?speed=3");
    ptz.setMoveRight(prefix + "/ptz/right");
    ptz.setMoveUp(prefix + "/ptz/up");
    ptz.setMoveDown(prefix + "/ptz/down");
    ptz.setMoveHome(prefix + "/ptz/home");
    ptz.setZoomIn(prefix + "/ptz/zoomin");
    ptz.setZoomOut(prefix + "/ptz/zoomout");
}

void TestPtzManager::eachButtonRequestsItsPath_data()
{
    QTest::addColumn<Press>("press");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("logged");

    QTest::newRow("left") << Press(&PtzManager::moveLeft) << "" << "GET /ptz/left?speed=3 auth=none";
    QTest::newRow("right") << Press(&PtzManager::moveRight) << "" << "GET /ptz/right auth=none";
    QTest::newRow("up") << Press(&PtzManager::moveUp) << "" << "GET /ptz/up auth=none";
    QTest::newRow("down") << Press(&PtzManager::moveDown) << "" << "GET /ptz/down auth=none";
    QTest::newRow("home") << Press(&PtzManager::moveHome) << "" << "GET /ptz/home auth=none";
    QTest::newRow("zoom in") << Press(&PtzManager::zoomIn) << "" << "GET /ptz/zoomin auth=none";
    QTest::newRow("zoom out") << Press(&PtzManager::zoomOut) << "" << "GET /ptz/zoomout auth=none";
    QTest::newRow("basic") << Press(&PtzManager::moveUp) << "/basic" << "GET /basic/ptz/up auth=Basic";
    QTest::newRow("digest") << Press(&PtzManager::zoomIn) << "/digest" << "GET /digest/ptz/zoomin auth=Digest";
}

void TestPtzManager::eachButtonRequestsItsPath()
{
    QFETCH(Press, press);
    QFETCH(QString, prefix);
    QFETCH(QString, logged);

    PtzManager ptz;
    configure(ptz, m_port, prefix);
    // The peer and its log are shared by all rows, so the test counts matching lines before the
    // press and expects exactly one more instead of an absolute count.
    const int before = m_peer.faultLog().count(logged);
    press(ptz);
    // The request is sent asynchronously, so QTRY_COMPARE keeps polling until the line appears or
    // the default timeout runs out.
    QTRY_COMPARE(m_peer.faultLog().count(logged), before + 1);
    QTRY_VERIFY(!ptz.isBusy());
    QCOMPARE(ptz.sentCount(), 1);
    for (const QString &line : m_peer.faultLog())
        QVERIFY(!line.contains(QLatin1String("s3cret")));
}

void TestPtzManager::emptyPathOrHostSendsNothing()
{
    PtzManager ptz;
    configure(ptz, m_port, QString());
    // Clearing one button's path must make that button send nothing while the other paths stay
    // configured.
    ptz.setMoveLeft(QString());
    ptz.moveLeft();
    QCOMPARE(ptz.sentCount(), 0);
    // With the host cleared, the port setting alone is not enough to send, even for a button whose
    // path is still set.
    ptz.setHost(QString());
    ptz.moveRight();
    QCOMPARE(ptz.sentCount(), 0);
    QVERIFY(!ptz.isBusy());
}

void TestPtzManager::pressesAgainstASlowCameraDoNotPileUp()
{
    PtzManager ptz;
    configure(ptz, m_port, QString());
    ptz.setTransferTimeout(500);
    ptz.setMoveLeft(QStringLiteral("/slowptz/left"));
    // Ten presses in a row while the first request still waits on the slow path.
    for (int i = 0; i < 10; ++i)
        ptz.moveLeft();
    // Only the first press goes out; the rest are held back while the manager is busy.
    QCOMPARE(ptz.sentCount(), 1);
    // The 500 ms transfer timeout should end the request; the 3000 ms wait leaves a wide margin
    // beyond it.
    QTRY_VERIFY_WITH_TIMEOUT(!ptz.isBusy(), 3000);
    // The camera did not answer in time: the presses waiting behind are dropped, not replayed.
    QCOMPARE(ptz.droppedCount(), 9);
    // Waiting longer shows that no dropped press is sent late.
    QTest::qWait(300);
    QCOMPARE(ptz.sentCount(), 1);
    // The peer saw exactly one request on this path, which no other test uses.
    QCOMPARE(m_peer.faultRequests(QStringLiteral("/slowptz/left")), 1);
}

QTEST_GUILESS_MAIN(TestPtzManager)
#include "tst_ptzmanager.moc"

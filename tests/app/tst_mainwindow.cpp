// The main window driven offscreen as a user and a controller would: projects found in a data directory made by
// the test, opened against the controller simulator on 127.0.0.1, and what the navigation bar, the page stack,
// the controller's memory and the files on disk show afterwards.

#include "linkrelay.h"
#include "loadscreenform.h"
#include "maincontentform.h"
#include "maincontentworker.h"
#include "mainwindow.h"
#include "menuform.h"
#include "ncoreapp.h"
#include "niconwidget.h"
#include "nresources.h"
#include "nstackwidget.h"
#include "projectbuilder.h"
#include "projectstorage.h"
#include "roomformv1.h"
#include "simprocess.h"
#include "testfiles.h"
#include "topnavigitionbar.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Page file written as main_config.xml into each project by makeProject: a home page holding one
// settings control.
const char *HomePage = R"(<?xml version="1.0" encoding="UTF-8"?>
<subsystems name="home" textB="Home">
 <syscontrol textB="Settings" systType="settings" posX="10" posY="10"/>
</subsystems>
)";

// Page file written as light_config.xml into each project: one floor with one room.
const char *LightPage = R"(<?xml version="1.0" encoding="UTF-8"?>
<subsystems name="lighting" textB="Lighting">
 <floor name="ground" textB="Ground floor">
  <room name="living" textB="Living room"/>
 </floor>
</subsystems>
)";

// Loopback only: both controller addresses point at the simulator.
ProjectBuilder::Settings settings(quint16 port)
{
    // Window and logging keys for every test project. The width and height of 900 by 600 are what
    // the geometry tests compare against. A drawtype of "auto" is what scaleMode() reports.
    // Archive and alarm writing stay off except where a test passes changes, as logs.hrp does.
    const ProjectBuilder::Settings own{
        {QStringLiteral("timeout"), QStringLiteral("200")},
        {QStringLiteral("offset"), QStringLiteral("0")},
        {QStringLiteral("lightstart"), QStringLiteral("310")},
        {QStringLiteral("heatstart"), QStringLiteral("150")},
        {QStringLiteral("language"), QStringLiteral("en_US")},
        {QStringLiteral("writearchive"), QStringLiteral("false")},
        {QStringLiteral("writealarm"), QStringLiteral("false")},
        {QStringLiteral("wndview"), QStringLiteral("normal")},
        {QStringLiteral("posx"), QStringLiteral("20")},
        {QStringLiteral("posy"), QStringLiteral("30")},
        {QStringLiteral("width"), QStringLiteral("900")},
        {QStringLiteral("height"), QStringLiteral("600")},
        {QStringLiteral("drawtype"), QStringLiteral("auto")},
    };
    return ProjectBuilder::loopback(port) + own;
}

// One alarm message, and a sound whose file the project does not hold.
const char *ConfigElements = R"( <message id="1" textB="Water leak" minimum="0" maximum="1"/>
 <sound value="4" fileName="sounds/missing.wav"/>
)";

// Status texts are looked up by id in the running locale, so button texts are compared against the
// same translation the window uses, whatever the language.
QString statusText(int id)
{
    return NCoreApp::instance()->locale().text(id);
}

// Loads through the same resource path as the application, so QImage equality compares the pixels
// a button shows with the expected file.
QImage resourceImage(const QString &name)
{
    return NCoreApp::instance()->loadImage(NResources::path(name));
}

} // namespace

// QtTest runs the private slots in declaration order, not definition order. The link tests
// therefore come after statusBlocksSetIndicators and lostConnectionShowsNoConnection, and those
// two still run with no project open.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every test: fixes the data directory and starts the one simulator that all
    // project files point at.
    void initTestCase();
    // Runs after each test function and after each data row.
    void cleanup();

    // Each of the tests up to lostConnectionShowsNoConnection builds its own MainWindow, and
    // cleanup destroys it afterwards.
    void menuWithoutOrWithSeveralProjects_data();
    void menuWithoutOrWithSeveralProjects();
    void fullScreenStartCoversTheMenuToo();
    void statusBlocksSetIndicators_data();
    void statusBlocksSetIndicators();
    void lostConnectionShowsNoConnection();
    // From here on one window runs the link for the rest of the tests: the link thread of a process is
    // started once and joined at shutdown.
    void onlyProjectOpensAfterFirstPaint();
    // Uses the window kept by onlyProjectOpensAfterFirstPaint, with only.hrp open.
    void linkConnectsWithProjectSettingsAndShowsControllerClock();
    void pageRequestIsFollowedOnce();
    void missingSoundIsReportedToController();
    void logsFollowTheController();
    void everyPageAndTheMenuDraw();
    void collapseAndFullScreenModes();
    void secondProjectReconnectsTheRunningLink();
    void shutdownStoresGeometryAndJoinsLink();

private:
    // changes: keys of config.xml set otherwise than settings() has them.
    QString makeProject(const QString &name, quint16 port,
                        const ProjectBuilder::Settings &changes = ProjectBuilder::Settings());
    // Returns nullptr when no window is kept, so the tests that reuse the window fail at QVERIFY
    // instead of dereferencing null.
    MainWindow *openWindow(const QString &project);

    // Documents location handed to ProjectStorage; the directory is removed when the test object
    // is destroyed.
    QTemporaryDir m_documents;
    // The data directory, documents path plus "/hearthly". initTestCase checks that ProjectStorage
    // derives the same path.
    QString m_dataDir;
    // Started once in initTestCase; its port is written into the projects the tests open.
    SimProcess m_sim;
    // Owns the window under test; reset() destroys it, and the shutdown test relies on that to
    // stop the link.
    QScopedPointer<MainWindow> m_window;
    // Set from onlyProjectOpensAfterFirstPaint until shutdownStoresGeometryAndJoinsLink. While it
    // is set and a window exists, cleanup keeps both the window and the project folders.
    bool m_keepWindow = false;
};

// The documents location must be set before dataDirectory() is compared. The simulator's own
// project is removed right after start. Left in place, it would be one project in the data
// directory, and a window opens a lone project by itself. The "none" row of the menu test would
// then not reach the menu.
void TestMainWindow::initTestCase()
{
    NResources::init();
    QVERIFY(m_documents.isValid());
    m_dataDir = m_documents.path() + QStringLiteral("/hearthly");
    QVERIFY(QDir().mkpath(m_dataDir));
    ProjectStorage::setDocumentsLocation(m_documents.path());
    QCOMPARE(ProjectStorage::dataDirectory(), m_dataDir);

    const QString simProject = makeProject(QStringLiteral("sim.hrp"), 0);
    QVERIFY2(m_sim.start(simProject), qPrintable(m_sim.errorText()));
    QDir(simProject).removeRecursively();
}

// While the window is kept, its open project folder must survive, because openWindow recognises an
// open project by its directory. Otherwise the window goes first, then every project, so the next
// test starts from an empty data directory.
void TestMainWindow::cleanup()
{
    if (m_keepWindow && m_window)
        return;
    m_window.reset();
    const QStringList projects = ProjectStorage::projectNames();
    for (const QString &name : projects)
        ProjectStorage::removeProject(name);
}

// Builds a project folder under the data directory: config.xml from settings(port) plus
// ConfigElements, and two page files. Calling it again with the same name rewrites the folder,
// which is how a project gets a simulator port only known after start. Returns the folder path.
QString TestMainWindow::makeProject(const QString &name, quint16 port, const ProjectBuilder::Settings &changes)
{
    ProjectBuilder project(m_dataDir + QLatin1Char('/') + name);
    project.config(settings(port), QLatin1String(ConfigElements))
        .file(QStringLiteral("main_config.xml"), HomePage)
        .file(QStringLiteral("light_config.xml"), LightPage);
    // Applied after config(), so a change overrides a key of settings() or adds one it lacks, such
    // as archivedelay.
    for (const auto &change : changes)
        project.setting(change.first, change.second);
    return project.folder();
}

// Returns the kept window with the named project open. If NCoreApp already has that project
// directory, nothing is reopened. Otherwise the project is created when it lacks config.xml, and
// the menu's openProject is emitted as a user pick would be. The wait for projectOpened is at most
// 10 s.
MainWindow *TestMainWindow::openWindow(const QString &project)
{
    if (!m_window)
        return nullptr;
    // projectDir() ends with a separator, so the expected path carries one too.
    if (NCoreApp::instance()->projectDir() != m_dataDir + QLatin1Char('/') + project + QDir::separator()) {
        if (!QFile::exists(m_dataDir + QLatin1Char('/') + project + QStringLiteral("/config.xml")))
            makeProject(project, m_sim.port());
        // The spy exists before the emit, so a projectOpened sent synchronously during openProject
        // is recorded.
        QSignalSpy opened(m_window.data(), &MainWindow::projectOpened);
        emit m_window->menuPage()->openProject(project);
        // wait() only sees signals that come after it starts. A signal already in the spy would
        // make it block for 10 s and fail, hence the isEmpty() check first.
        if (opened.isEmpty() && !opened.wait(10000))
            return nullptr;
    }
    return m_window.data();
}

// A "file:" prefix means a plain file of that name is written instead of a project folder.
void TestMainWindow::menuWithoutOrWithSeveralProjects_data()
{
    // The column holds project names to create before the window is shown.
    QTest::addColumn<QStringList>("projects");
    QTest::newRow("none") << QStringList();
    QTest::newRow("two") << QStringList{"a.hrp", "b.hrp"};
    QTest::newRow("a plain file named like a project is no project") << QStringList{"file:one.hrp", "two.hrp", "x.hrp"};
}

// In every row the window must stay on the menu with no project opened. The back button stays
// hidden, since there is no content page to return to.
void TestMainWindow::menuWithoutOrWithSeveralProjects()
{
    QFETCH(QStringList, projects);
    for (const QString &name : projects) {
        if (name.startsWith(QLatin1String("file:")))
            QVERIFY(TestFiles::writeFile(m_dataDir + QLatin1Char('/') + name.mid(5), "not a folder"));
        else
            makeProject(name, m_sim.port());
    }
    m_window.reset(new MainWindow);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.data()));
    // A lone project is only opened after the first paint. Waiting for the paint plus 50 ms gives
    // any open the chance to happen before the page is checked.
    QTRY_VERIFY(m_window->isPainted());
    QTest::qWait(50);
    QCOMPARE(m_window->pageStack()->currentIndex(), m_window->menuIndex());
    QCOMPARE(m_window->openedProjects(), 0);
    QVERIFY(!m_window->menuPage()->backButton()->isVisible());
    // The plain file is removed here because cleanup removes only the names ProjectStorage lists
    // as projects.
    QFile::remove(m_dataDir + QStringLiteral("/one.hrp"));
}

// Full-screen start is requested before show(), and it applies while the menu is shown, with no
// project opened.
void TestMainWindow::fullScreenStartCoversTheMenuToo()
{
    // A kiosk whose data directory holds several projects shows the menu full screen, not in a window.
    makeProject(QStringLiteral("a.hrp"), m_sim.port());
    makeProject(QStringLiteral("b.hrp"), m_sim.port());
    m_window.reset(new MainWindow);
    m_window->setFullScreenStart(true);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.data()));
    QTRY_VERIFY(m_window->isPainted());
    QCOMPARE(m_window->pageStack()->currentIndex(), m_window->menuIndex());
    QVERIFY(m_window->isFullScreen());
}

// A lone project opens without a user pick, but only once the window has been shown and painted.
// The 30 ms wait with the window hidden must pass without projectOpened. The checks after the open
// compare against settings(): the 900 by 600 size and the "auto" scale mode.
void TestMainWindow::onlyProjectOpensAfterFirstPaint()
{
    makeProject(QStringLiteral("only.hrp"), m_sim.port());
    m_window.reset(new MainWindow);
    // Set before show(), so this window and its link outlive cleanup and every later test that
    // calls openWindow reuses them.
    m_keepWindow = true;
    QSignalSpy opened(m_window.data(), &MainWindow::projectOpened);
    QTest::qWait(30);
    QCOMPARE(opened.count(), 0); // not painted yet: the open waits for the window
    m_window->show();
    QVERIFY(opened.wait(10000));
    QCOMPARE(opened.first().first().toString(), QStringLiteral("only.hrp"));
    QCOMPARE(m_window->pageStack()->currentIndex(), m_window->contentIndex());
    QCOMPARE(m_window->loadingPage()->progress(), 100);
    QCOMPARE(NCoreApp::instance()->projectDir(), m_dataDir + QStringLiteral("/only.hrp") + QDir::separator());
    QCOMPARE(m_window->contentPage()->pageStack()->currentIndex(), int(MainContentWorker::HomeIndex));
    QCOMPARE(m_window->size(), QSize(900, 600));
    QCOMPARE(m_window->scaleMode(), QStringLiteral("auto"));
    QVERIFY(m_window->isScaled());
    QCOMPARE(m_window->scene()->sceneRect().height(), 768.0);
    QVERIFY(m_window->windowTitle().startsWith(QStringLiteral("Hearthly 7.9.5 (Size: 900x600)")));
}

// Checks that the link took its address and keys from the project, and that the clock of the
// simulator shows on the navigation bar.
void TestMainWindow::linkConnectsWithProjectSettingsAndShowsControllerClock()
{
    MainWindow *window = openWindow(QStringLiteral("only.hrp"));
    QVERIFY(window);
    // The simulator answers the access request only with the project's keys: authorised means configured.
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.command(QStringLiteral("status")).startsWith(QStringLiteral("authorized 1")), 10000);
    // Waits up to 10 s for the window to report the link as connected.
    QTRY_VERIFY_WITH_TIMEOUT(window->isConnected(), 10000);
    // The connection button is read from the navigation bar of the content page.
    TopNavigitionBar *bar = window->contentPage()->navigationBar();
    QVERIFY(bar);
    // The simulator's clock is the machine's, so the button's date is today's in the same
    // dd.MM.yyyy form the window writes.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    QTRY_VERIFY_WITH_TIMEOUT(bar->connectionButton()->text().contains(today), 10000);
    // section('%', 0, 0) keeps the template text before its first placeholder; for a template
    // "A%1B" it yields "A". The rest of the text depends on the time.
    QVERIFY(bar->connectionButton()->text().startsWith(statusText(61010).section(QLatin1Char('%'), 0, 0)));
    QCOMPARE(bar->connectionButton()->image(), resourceImage(QStringLiteral("connected_ip1-ok.png")));
    // The simulator's clock is the machine's: within 600 s there is nothing to synchronise.
    QVERIFY(!bar->connectionButton()->isEnabled());
}

// A page request from the controller is followed once. The page stays home while the same request
// keeps arriving, and a new request is followed again.
void TestMainWindow::pageRequestIsFollowedOnce()
{
    MainWindow *window = openWindow(QStringLiteral("only.hrp"));
    QVERIFY(window);
    NStackWidget *pages = window->contentPage()->pageStack();
    QTRY_VERIFY_WITH_TIMEOUT(window->isConnected(), 10000);
    // The simulator then carries a request for page 2, and the window must switch its inner stack
    // to it.
    m_sim.command(QStringLiteral("page 2"));
    QTRY_COMPARE_WITH_TIMEOUT(pages->currentIndex(), 2, 10000);
    window->contentPage()->GotoHome();
    QCOMPARE(pages->currentIndex(), int(MainContentWorker::HomeIndex));
    // The request stays in the header; the window must not follow it again on the next ticks.
    LinkRelay blocksRelay(&NCoreApp::instance()->controler());
    QSignalSpy blocks(&blocksRelay, &LinkRelay::ReadyUpdateAlerts);
    QTRY_VERIFY_WITH_TIMEOUT(blocks.count() >= 3, 10000);
    QCOMPARE(pages->currentIndex(), int(MainContentWorker::HomeIndex));
    // A different request is still followed, so only a repeated request is ignored.
    m_sim.command(QStringLiteral("page 4"));
    QTRY_COMPARE_WITH_TIMEOUT(pages->currentIndex(), 4, 10000);
    // Changes the simulator's request once more, so the page 4 request is not the one later tests
    // start with.
    m_sim.command(QStringLiteral("page 0"));
}

// Sound 4 is the one ConfigElements names with a file the project lacks. Waiting for authorisation
// first means the command meets a configured link.
void TestMainWindow::missingSoundIsReportedToController()
{
    MainWindow *window = openWindow(QStringLiteral("only.hrp"));
    QVERIFY(window);
    QTRY_VERIFY_WITH_TIMEOUT(window->isConnected(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.command(QStringLiteral("status")).startsWith(QStringLiteral("authorized 1")), 10000);
    m_sim.command(QStringLiteral("sound 4"));
    // State 3: the file the project names for sound 4 does not exist.
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.command(QStringLiteral("status")).contains(QStringLiteral("sound-state 3")), 10000);
}

// logs.hrp turns both logs on and sets archivedelay to 400. Opening it switches the kept window
// away from only.hrp; later tests reopen only.hrp through openWindow.
void TestMainWindow::logsFollowTheController()
{
    const QString folder = makeProject(QStringLiteral("logs.hrp"), m_sim.port(),
                                       {{QStringLiteral("writearchive"), QStringLiteral("true")},
                                        {QStringLiteral("writealarm"), QStringLiteral("true")},
                                        {QStringLiteral("archivedelay"), QStringLiteral("400")}});

    MainWindow *window = openWindow(QStringLiteral("logs.hrp"));
    QVERIFY(window);
    QCOMPARE(window->archivePeriod(), 400);
    // The log file names use a two-digit day, month and year joined by underscores.
    const QString day = QDate::currentDate().toString(QStringLiteral("dd_MM_yy"));
    const QString archive = folder + QStringLiteral("/Archive/Out_") + day + QStringLiteral(".csv");
    const QString alarms = folder + QStringLiteral("/Alarms/Alarm_") + day + QStringLiteral(".csv");
    // A file not yet written gives an empty list, so the QTRY macros keep polling. The empty piece
    // after a final '\n' is dropped. Each row keeps its '\r', hence the ";\r" ends checked below.
    auto lines = [](const QString &path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QList<QByteArray>();
        QList<QByteArray> result = file.readAll().split('\n');
        if (!result.isEmpty() && result.last().isEmpty())
            result.removeLast();
        return result;
    };
    // A header and then rows, at most one per archive period.
    QTRY_VERIFY_WITH_TIMEOUT(lines(archive).size() >= 3, 15000);
    const QList<QByteArray> rows = lines(archive);
    QVERIFY(rows.first().startsWith("Program time;Controller time;"));
    QVERIFY(rows.first().endsWith(";\r"));
    QVERIFY(rows.at(1).endsWith(";\r"));
    // The first data row must hold 18 semicolons.
    QCOMPARE(rows.at(1).count(';'), 18);

    // The simulator raises message 1, whose text "Water leak" comes from ConfigElements, so it
    // must appear in the last alarm row.
    QCOMPARE(m_sim.command(QStringLiteral("alarm 1")), QStringLiteral("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(lines(alarms).size() >= 2, 15000);
    const QList<QByteArray> alarmRows = lines(alarms);
    QVERIFY(alarmRows.first().startsWith("Number;"));
    QVERIFY(alarmRows.last().contains("Water leak"));
    // Clears the raised alarm in the simulator before the next test.
    m_sim.command(QStringLiteral("clear"));
}

// Shows each inner page and then the menu, and requires each to be drawn rather than blank.
void TestMainWindow::everyPageAndTheMenuDraw()
{
    MainWindow *window = openWindow(QStringLiteral("only.hrp"));
    QVERIFY(window);
    NStackWidget *pages = window->contentPage()->pageStack();
    // HEARTHLY_SCREENSHOT_DIR keeps the pictures for a look by eye.
    const QString keep = qEnvironmentVariable("HEARTHLY_SCREENSHOT_DIR");
    // Counts distinct colours on every third pixel of rows from 1/8 to 7/8 of the height; for a
    // 600-pixel shot that is rows 75 to 524. Events are processed first, so pending updates reach
    // the grab.
    auto check = [&](const QString &name) {
        QCoreApplication::processEvents();
        const QImage shot = window->grab().toImage();
        if (!keep.isEmpty())
            shot.save(keep + QLatin1Char('/') + name + QStringLiteral(".png"));
        // A drawn page has text and pictures on its background: many distinct colours in the middle band.
        QSet<QRgb> colours;
        for (int y = shot.height() / 8; y < shot.height() * 7 / 8; y += 3) {
            for (int x = 0; x < shot.width(); x += 3)
                colours.insert(shot.pixel(x, y));
        }
        return colours.size();
    };
    // Pages are switched through the content page's own slot, as its navigation would do.
    for (int i = 0; i < pages->count(); ++i) {
        window->contentPage()->stackIndexChanged(i);
        QCOMPARE(pages->currentIndex(), i);
        // Zero-padded index and class name, e.g. index 3 gives "page03-" followed by the widget's
        // class.
        const QString name = QStringLiteral("page%1-%2")
                                 .arg(i, 2, 10, QLatin1Char('0'))
                                 .arg(QString::fromLatin1(pages->currentWidget()->metaObject()->className()));
        QVERIFY2(check(name) > 20, qPrintable(name));
    }
    window->showMenu();
    QVERIFY2(check(QStringLiteral("menu")) > 20, "menu");
    window->menuPage()->showProjectList();
    QVERIFY2(check(QStringLiteral("menu-projects")) > 20, "project list");
    window->menuPage()->showMainPage();
    // With a project open, backSignal returns from the menu to the content page.
    emit window->menuPage()->backSignal();
    QCOMPARE(window->pageStack()->currentIndex(), window->contentIndex());
    // Leaves the home page shown for the next test.
    window->contentPage()->GotoHome();
}

// Opening a second project must not start a new link thread. The running link reconnects to the
// new project's controller: a second simulator on its own port.
void TestMainWindow::secondProjectReconnectsTheRunningLink()
{
    MainWindow *window = openWindow(QStringLiteral("only.hrp"));
    QVERIFY(window);
    QTRY_VERIFY_WITH_TIMEOUT(window->isConnected(), 10000);

    SimProcess second;
    // As in initTestCase: built with port 0 to start the simulator, then rebuilt with the port it
    // got.
    const QString secondFolder = makeProject(QStringLiteral("second.hrp"), 0);
    QVERIFY2(second.start(secondFolder), qPrintable(second.errorText()));
    makeProject(QStringLiteral("second.hrp"), second.port());
    // Before the switch, nothing has authorised against the second simulator.
    QCOMPARE(second.command(QStringLiteral("status")).left(12), QStringLiteral("authorized 0"));

    ControlerData &link = NCoreApp::instance()->controler();
    QVERIFY(link.isRunning());
    const int openedBefore = window->openedProjects();
    QSignalSpy opened(window, &MainWindow::projectOpened);
    window->showMenu();
    // The back button shows, because a project is already open behind the menu.
    QVERIFY(window->menuPage()->backButton()->isVisible());
    emit window->menuPage()->openProject(QStringLiteral("second.hrp"));
    // The signal may have arrived during the emit; only when it has not is there a wait.
    QVERIFY(opened.count() == 1 || opened.wait(10000));
    QVERIFY(link.isRunning());
    QTRY_VERIFY_WITH_TIMEOUT(second.command(QStringLiteral("status")).startsWith(QStringLiteral("authorized 1")),
                             15000);
    QCOMPARE(link.getConnectedAddress(), 1);
    QCOMPARE(window->openedProjects(), openedBefore + 1);
}

// Each row feeds one status block and the connection address, and gives the expected look of the
// alarm and connection buttons. By these rows, alarm state 0 gives the red image, 255 means no
// alarms, and 1 to 254 a count with an enabled button. The clock button is enabled from 601 s off
// in either direction, or for a clock in 1970.
void TestMainWindow::statusBlocksSetIndicators_data()
{
    QTest::addColumn<int>("connection");
    QTest::addColumn<int>("alarmState");
    QTest::addColumn<qint64>("clockOffset"); // seconds; 0 with year1970 set means the wrong-time clock
    QTest::addColumn<bool>("year1970");
    QTest::addColumn<QString>("alarmImage");
    QTest::addColumn<int>("alarmText");
    QTest::addColumn<bool>("alarmEnabled");
    QTest::addColumn<QString>("connectionImage");
    QTest::addColumn<int>("connectionText");
    QTest::addColumn<bool>("connectionEnabled");

    QTest::newRow("system error, clock in step") << 1 << 0 << qint64(0) << false << "alert_red.png" << 61014 << false
                                                 << "connected_ip1-ok.png" << 61010 << false;
    QTest::newRow("no alarms") << 1 << 255 << qint64(0) << false << "alert.png" << 61013 << false
                               << "connected_ip1-ok.png" << 61010 << false;
    QTest::newRow("one alarm") << 1 << 1 << qint64(0) << false << "alert_yellow.png" << 61012 << true
                               << "connected_ip1-ok.png" << 61010 << false;
    QTest::newRow("254 alarms") << 1 << 254 << qint64(0) << false << "alert_yellow.png" << 61012 << true
                                << "connected_ip1-ok.png" << 61010 << false;
    QTest::newRow("clock 600 s ahead") << 1 << 255 << qint64(600) << false << "alert.png" << 61013 << false
                                       << "connected_ip1-ok.png" << 61010 << false;
    QTest::newRow("clock 601 s ahead") << 1 << 255 << qint64(601) << false << "alert.png" << 61013 << false
                                       << "connected_ip1-ok.png" << 61010 << true;
    QTest::newRow("clock 601 s behind") << 1 << 255 << qint64(-601) << false << "alert.png" << 61013 << false
                                        << "connected_ip1-ok.png" << 61010 << true;
    QTest::newRow("second address") << 2 << 255 << qint64(0) << false << "alert.png" << 61013 << false
                                    << "connected_ip2-ok.png" << 61010 << false;
    QTest::newRow("clock in 1970") << 1 << 255 << qint64(0) << true << "alert.png" << 61013 << false
                                   << "connected_ip1-badtime.png" << 61015 << true;
    QTest::newRow("clock in 1970, second address") << 2 << 255 << qint64(0) << true << "alert.png" << 61013 << false
                                                   << "connected_ip2-badtime.png" << 61015 << true;
}

// Before any connected state, a block must change nothing. Once connected on the row's address,
// the same block must set both buttons.
void TestMainWindow::statusBlocksSetIndicators()
{
    QFETCH(int, connection);
    QFETCH(int, alarmState);
    QFETCH(qint64, clockOffset);
    QFETCH(bool, year1970);
    QFETCH(QString, alarmImage);
    QFETCH(int, alarmText);
    QFETCH(bool, alarmEnabled);
    QFETCH(QString, connectionImage);
    QFETCH(int, connectionText);
    QFETCH(bool, connectionEnabled);

    // No project: the link is not running, so only the blocks of this test reach the window.
    m_window.reset(new MainWindow);
    MainContentForm *content = m_window->contentPage();
    content->setNavigationBarVisible(true);
    TopNavigitionBar *bar = content->navigationBar();

    ReservVariables block;
    block.alarmState = quint8(alarmState);
    // The controller's clock counts whole seconds.
    block.controlerTime = year1970 ? QDateTime(QDate(1970, 1, 2), QTime(3, 4, 5))
                                   : QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() + clockOffset);
    // Not connected yet, so the alarm button must keep its red image afterwards.
    m_window->readyToUpdateResVars(block);
    QCOMPARE(bar->alarmButton()->image(), resourceImage(QStringLiteral("alert_red.png"))); // ignored: not connected

    m_window->controlerStateChanged(QAbstractSocket::ConnectedState, connection);
    m_window->readyToUpdateResVars(block);
    QCOMPARE(bar->alarmButton()->image(), resourceImage(alarmImage));
    QString expectedAlarm = statusText(alarmText);
    // Only the alarm count text takes an argument; for the "254 alarms" row the template gets 254.
    if (alarmText == 61012)
        expectedAlarm = expectedAlarm.arg(alarmState);
    QCOMPARE(bar->alarmButton()->text(), expectedAlarm);
    QCOMPARE(bar->alarmButton()->isEnabled(), alarmEnabled);
    QCOMPARE(bar->connectionButton()->image(), resourceImage(connectionImage));
    QCOMPARE(bar->connectionButton()->isEnabled(), connectionEnabled);
    // The in-time text takes the controller's date and time, joined by CRLF, as its one argument.
    if (connectionText == 61010) {
        const QString clock = block.controlerTime.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("\r\n") +
                              block.controlerTime.toString(QStringLiteral("hh:mm:ss"));
        QCOMPARE(bar->connectionButton()->text(), statusText(61010).arg(clock));
    } else {
        QCOMPARE(bar->connectionButton()->text(), statusText(connectionText));
    }
}

// After losing the link on address 2, the address is kept and the bar shows the connecting image
// for it. The alarm button returns to red and disabled. A connecting state on address 1 then
// switches the image to address 1.
void TestMainWindow::lostConnectionShowsNoConnection()
{
    m_window.reset(new MainWindow);
    MainContentForm *content = m_window->contentPage();
    content->setNavigationBarVisible(true);
    TopNavigitionBar *bar = content->navigationBar();
    m_window->controlerStateChanged(QAbstractSocket::ConnectedState, 2);
    QVERIFY(m_window->isConnected());
    m_window->controlerStateChanged(QAbstractSocket::UnconnectedState, 2);
    QVERIFY(!m_window->isConnected());
    QCOMPARE(m_window->connectionNumber(), 2);
    QCOMPARE(bar->connectionButton()->image(), resourceImage(QStringLiteral("connecting_ip2.png")));
    QCOMPARE(bar->connectionButton()->text(), statusText(61011));
    QVERIFY(bar->connectionButton()->isEnabled());
    QCOMPARE(bar->alarmButton()->image(), resourceImage(QStringLiteral("alert_red.png")));
    QCOMPARE(bar->alarmButton()->text(), statusText(61014));
    QVERIFY(!bar->alarmButton()->isEnabled());
    m_window->controlerStateChanged(QAbstractSocket::ConnectingState, 1);
    QCOMPARE(bar->connectionButton()->image(), resourceImage(QStringLiteral("connecting_ip1.png")));
}

// PanelShowHide depends on the window state and panel mode. In mode 0, a normal window collapses
// to a 60-pixel bar and keeps its normal size. A maximized window stays unchanged. panelViewChange
// switches to mode 1, where PanelShowHide toggles full screen and stores the view mode.
void TestMainWindow::collapseAndFullScreenModes()
{
    MainWindow *window = openWindow(QStringLiteral("only.hrp"));
    QVERIFY(window);
    NStackWidget *inner = window->contentPage()->pageStack();
    QCOMPARE(window->size(), QSize(900, 600));

    window->PanelShowHide();
    QVERIFY(!inner->isVisible());
    // Collapsing caps the height at 60; expanding resets the cap to 16777215, Qt's largest widget
    // size.
    QCOMPARE(window->maximumHeight(), 60);
    QTRY_COMPARE(window->height(), 60);
    QCOMPARE(window->normalSize(), QSize(900, 600));
    window->PanelShowHide();
    QVERIFY(inner->isVisible());
    QCOMPARE(window->maximumHeight(), 16777215);
    QTRY_COMPARE(window->size(), QSize(900, 600));

    window->setWindowState(Qt::WindowMaximized);
    QTRY_VERIFY(window->isMaximized());
    window->PanelShowHide(); // collapsing a maximized window does nothing
    QVERIFY(inner->isVisible());
    window->setWindowState(Qt::WindowNoState);
    QTRY_VERIFY(!window->isMaximized());
    // Restores the size changed by maximizing, before the full-screen checks compare against 900
    // by 600.
    window->resize(900, 600);

    QSignalSpy icon(window->contentPage()->navigationBar()->showHideButton(), &NIconWidget::clicked);
    window->panelViewChange();
    QCOMPARE(window->panelMode(), 1);
    QCOMPARE(window->contentPage()->navigationBar()->showHideButton()->image(),
             resourceImage(QStringLiteral("fullscreenicon.png")));
    window->PanelShowHide();
    QTRY_VERIFY(window->isFullScreen());
    QCOMPARE(NCoreApp::instance()->settings().value(NAppSettings::WndView).toString(), QStringLiteral("fullscreen"));

    // Closing while full screen keeps the normal geometry and stores "fullscreen".
    window->storeGeometry();
    // While full screen, the stored width and height remain the normal 900 by 600, not the
    // screen's size.
    const NAppSettings &settings = NCoreApp::instance()->settings();
    QCOMPARE(settings.value(NAppSettings::WndView).toString(), QStringLiteral("fullscreen"));
    QCOMPARE(settings.value(NAppSettings::Width).toInt(), 900);
    QCOMPARE(settings.value(NAppSettings::Height).toInt(), 600);

    window->PanelShowHide();
    QTRY_VERIFY(!window->isFullScreen());
    QCOMPARE(settings.value(NAppSettings::WndView).toString(), QStringLiteral("normal"));
    QTRY_COMPARE(window->size(), QSize(900, 600));
    window->panelViewChange();
    QCOMPARE(window->panelMode(), 0);
    QCOMPARE(window->contentPage()->navigationBar()->showHideButton()->image(),
             resourceImage(QStringLiteral("minimize.png")));
}

// Reopening the open project keeps its directory. Resetting the window stops the link, and the
// geometry it had is what saveProject then writes.
void TestMainWindow::shutdownStoresGeometryAndJoinsLink()
{
    MainWindow *window = openWindow(QStringLiteral("only.hrp"));
    QVERIFY(window);
    QTRY_VERIFY_WITH_TIMEOUT(window->isConnected(), 10000);
    // Opening the project already open must leave projectDir unchanged.
    emit window->menuPage()->openProject(QStringLiteral("only.hrp"));
    QTRY_COMPARE(NCoreApp::instance()->projectDir(), m_dataDir + QStringLiteral("/only.hrp") + QDir::separator());
    window->resize(800, 500);
    QTRY_COMPARE(window->size(), QSize(800, 500));
    // Cleared so that cleanup no longer keeps the window or the project folders.
    m_keepWindow = false;
    m_window.reset();
    QVERIFY(!NCoreApp::instance()->controler().isRunning());

    // What the core writes at exit: the settings file, atomically replaced, with the window's geometry.
    QVERIFY(NCoreApp::instance()->saveProject());
    QFile config(m_dataDir + QStringLiteral("/only.hrp/config.xml"));
    QVERIFY(config.open(QIODevice::ReadOnly));
    const QByteArray text = config.readAll();
    QVERIFY2(text.contains(R"(<width value="800"/>)"), text.constData());
    QVERIFY(text.contains(R"(<height value="500"/>)"));
    QVERIFY(text.contains(R"(<wndview value="normal"/>)"));
    QVERIFY(text.contains(R"(<ipaddress value="127.0.0.1"/>)"));
}

// QTEST_MAIN supplies main() with an application object. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

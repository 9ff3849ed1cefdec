// The weather tile on a room page of the real panel: the main window opens a project whose config.xml names a
// weather informer on 127.0.0.1 (Python's http.server); the home page carries a weather control.

#include "extweatherwidget.h"
#include "forecastdocument.h"
#include "informerprocess.h"
#include "maincontentform.h"
#include "maincontentworker.h"
#include "mainstructv1.h"
#include "mainwindow.h"
#include "nappsettings.h"
#include "ncoreapp.h"
#include "nresources.h"
#include "nstackwidget.h"
#include "panelwindow.h"
#include "projectbuilder.h"
#include "projectstorage.h"
#include "roomformv1.h"
#include "roomsv1.h"
#include "weathercontrolv1.h"

#include <QGraphicsView>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Order matters here: the weather control comes first, so controlAt(0) returns its record in the
// tests. cityId 27612 matches the forecast path served in initTestCase. fontColor and
// showRound="false" are checked against the tile.
const char *HomePage = R"(<?xml version="1.0" encoding="UTF-8"?>
<subsystems name="home" textB="Home">
 <weather cityName="Riverside" cityId="27612" posX="10" posY="20" zIndex="0.5" showRound="false" fontColor="#F3EEE6"/>
 <syscontrol textB="Lighting" systType="light" posX="60" posY="10"/>
</subsystems>
)";

// Builds project settings from the loopback settings for the given controller port plus these
// keys. weatherurl points the panel at the local informer.
ProjectBuilder::Settings settings(quint16 controllerPort, const QString &weatherUrl)
{
    const ProjectBuilder::Settings own{
        {QStringLiteral("timeout"), QStringLiteral("250")},
        {QStringLiteral("language"), QStringLiteral("en_US")},
        {QStringLiteral("writearchive"), QStringLiteral("false")},
        {QStringLiteral("writealarm"), QStringLiteral("false")},
        {QStringLiteral("wndview"), QStringLiteral("normal")},
        {QStringLiteral("width"), QStringLiteral("1024")},
        {QStringLiteral("height"), QStringLiteral("768")},
        {QStringLiteral("show_settings"), QStringLiteral("false")},
        {QStringLiteral("weatherurl"), weatherUrl},
    };
    // The port from closedPort() is used here, so the controller link has nothing to reach.
    return ProjectBuilder::loopback(controllerPort) + own;
}

// A loopback port nobody listens on: the panel's controller link finds it closed.
quint16 closedPort()
{
    // Port 0 lets the system choose a free port. The probe closes when it goes out of scope on
    // return, leaving that port with no listener.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

// All slots share one window opened in initTestCase. Each relies on m_tile having been found there
// and on the home page being the page under test.
class TestWeatherRoom : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void homePageTileFetchesFromTheConfiguredInformer();
    void leavingThePageStopsTheRefreshAndComingBackRefreshes();
    void tileIsDraggedInAdministrationMode();

private:
    void send(QEvent::Type type, const QPointF &scenePos, Qt::MouseButton button, Qt::MouseButtons buttons);
    RoomFormV1 *homePage() const;

    QTemporaryDir m_documents;
    InformerProcess m_informer{InformerProcess::PlainHttpServer};
    QScopedPointer<MainWindow> m_window;
    // Points into the home page's item tree and is not owned. It stays valid until cleanupTestCase
    // destroys the window.
    ExtWeatherWidget *m_tile = nullptr;
};

void TestWeatherRoom::initTestCase()
{
    NResources::init();
    QVERIFY(m_documents.isValid());
    QVERIFY(m_informer.start(240));
    // The file sits at the path the tile requests for cityId 27612 under the configured base URL.
    QVERIFY(m_informer.put(QStringLiteral("informer/27612_1.xml"), ForecastDocument().bytes("windows-1251")));
    // Set before the project is written and the window opens, so both use the temporary tree.
    ProjectStorage::setDocumentsLocation(m_documents.path());
    const QString folder = m_documents.path() + QStringLiteral("/hearthly/weather.hrp");
    ProjectBuilder project(folder);
    // The base URL ends in "informer/", so the tile's request path becomes
    // "/informer/27612_1.xml".
    project.config(settings(closedPort(), m_informer.url(QStringLiteral("informer/")).toString()))
        .file(QStringLiteral("main_config.xml"), HomePage);
    QVERIFY(project.isValid());

    // Nothing listens on the controller port: the panel is never let in, the weather tile works without it.
    const QString failure = PanelWindow::open(m_window, PanelWindow::Until::ProjectOpen);
    // An empty string means the project opened; otherwise the text is the failure reason shown by
    // QVERIFY2.
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    RoomFormV1 *home = homePage();
    QVERIFY(home);
    // Only direct children of the page content are scanned; the home page declares a single
    // weather control.
    for (QGraphicsItem *item : home->content()->childItems()) {
        if (auto *tile = dynamic_cast<ExtWeatherWidget *>(item))
            m_tile = tile;
    }
    QVERIFY(m_tile);
}

void TestWeatherRoom::cleanupTestCase()
{
    // Destroying the window here also removes the tile that m_tile points to.
    m_window.reset();
}

RoomFormV1 *TestWeatherRoom::homePage() const
{
    // qobject_cast returns null if the widget at HomeIndex is not a RoomFormV1, which initTestCase
    // checks.
    return qobject_cast<RoomFormV1 *>(m_window->contentPage()->pageStack()->widget(MainContentWorker::HomeIndex));
}

void TestWeatherRoom::send(QEvent::Type type, const QPointF &scenePos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    PanelWindow::send(m_window.data(), type, scenePos, button, buttons);
}

void TestWeatherRoom::homePageTileFetchesFromTheConfiguredInformer()
{
    NStackWidget *stack = m_window->contentPage()->pageStack();
    stack->setCurrentIndex(MainContentWorker::HomeIndex);
    // Showing the home page starts the fetch; the state is polled for up to 15 s.
    QTRY_COMPARE_WITH_TIMEOUT(m_tile->state(), ExtWeatherWidget::State::Updated, 15000);
    QCOMPARE(m_tile->temperatureText(), QStringLiteral("0\u00b0C"));
    QCOMPARE(m_tile->forecast().name, QStringLiteral("Riverton"));
    // The title comes from cityName in the page config ("Riverside"), while the forecast name
    // comes from the served document ("Riverton").
    QCOMPARE(m_tile->title(), QStringLiteral("Riverside"));
    QCOMPARE(m_tile->textColor(), QColor(QStringLiteral("#F3EEE6")));
    QVERIFY(!m_tile->showRound());
    QTRY_VERIFY(m_informer.requests().contains(QStringLiteral("/informer/27612_1.xml")));
    // Every logged request must be the one forecast path, so no other URL was fetched.
    for (const QString &path : m_informer.requests())
        QCOMPARE(path, QStringLiteral("/informer/27612_1.xml"));

    // The widget is found by its record, as the page finds every control.
    BaseControlV1 *record = homePage()->room()->controlAt(0);
    QVERIFY(dynamic_cast<WeatherControlV1 *>(record));
    // The tile's object name equals its record's uid, which links widget and record.
    QCOMPARE(m_tile->objectName(), record->uid());
    QCOMPARE(NCoreApp::instance()->settings().weatherUrl(), m_informer.url(QStringLiteral("informer/")).toString());
}

void TestWeatherRoom::leavingThePageStopsTheRefreshAndComingBackRefreshes()
{
    NStackWidget *stack = m_window->contentPage()->pageStack();
    stack->setCurrentIndex(MainContentWorker::HomeIndex);
    QTRY_COMPARE_WITH_TIMEOUT(m_tile->state(), ExtWeatherWidget::State::Updated, 15000);
    QVERIFY(m_tile->refreshTimer()->isActive());
    int other = -1;
    // Takes the first index that is not the home page; other stays −1 if the stack holds only the
    // home page.
    for (int i = 0; i < stack->count() && other < 0; ++i) {
        if (i != MainContentWorker::HomeIndex)
            other = i;
    }
    QVERIFY(other >= 0);
    stack->setCurrentIndex(other);
    // Checked without waiting: the timer is already stopped when setCurrentIndex returns.
    QVERIFY(!m_tile->refreshTimer()->isActive());
    const int before = m_informer.requestCount();
    stack->setCurrentIndex(MainContentWorker::HomeIndex);
    QVERIFY(m_tile->refreshTimer()->isActive());
    // Returning to the page must cause exactly one new request to the informer.
    QTRY_COMPARE(m_informer.requestCount(), before + 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_tile->state(), ExtWeatherWidget::State::Updated, 15000);
}

void TestWeatherRoom::tileIsDraggedInAdministrationMode()
{
    NAppSettings &settings = NCoreApp::instance()->settings();
    settings.setValue(NAppSettings::ShowSettings, true);
    NStackWidget *stack = m_window->contentPage()->pageStack();
    stack->setCurrentIndex(0);
    stack->setCurrentIndex(MainContentWorker::HomeIndex);
    RoomFormV1 *home = homePage();
    BaseControlV1 *record = home->room()->controlAt(0);
    // The starting position is read from the record, which is where the drag writes its result.
    const double x = record->posX();
    const double y = record->posY();

    // Held on the temperature, away from the update button.
    const QPointF from = m_tile->mapToScene(QPointF(50, 50));
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(m_tile->isDragging(), 5000);
    // Move events carry NoButton as the button and LeftButton as held. The total shift of (40, 30)
    // should raise both coordinates.
    send(QEvent::MouseMove, from + QPointF(20, 15), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, from + QPointF(40, 30), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from + QPointF(40, 30), Qt::LeftButton, Qt::NoButton);
    QVERIFY(!m_tile->isDragging());
    QVERIFY(record->posX() > x);
    QVERIFY(record->posY() > y);
    // The end of the drag wrote the page file: the new place is on disk and nothing is left to save.
    QVERIFY(!home->room()->isModified());
    // A fresh RoomsV1 reads main_config.xml back from the project directory. Positions are
    // compared within 0.001 because they pass through text.
    RoomsV1 saved;
    QVERIFY(saved.load(NCoreApp::instance()->projectDir(), {QStringLiteral("main_config.xml")}));
    QVERIFY(saved.mainProject() && saved.mainProject()->controlCount() > 0);
    QVERIFY(qAbs(saved.mainProject()->controlAt(0)->posX() - record->posX()) < 0.001);
    QVERIFY(qAbs(saved.mainProject()->controlAt(0)->posY() - record->posY()) < 0.001);
    // Turns administration mode off again after the drag.
    settings.setValue(NAppSettings::ShowSettings, false);
}

// Builds the application and runs the private slots in declaration order. The moc include is
// needed because a Q_OBJECT class is defined in this file.
QTEST_MAIN(TestWeatherRoom)
#include "tst_weatherroom.moc"

// The weather tile end to end: a tile on a shown scene, bound to a weather record, fetching from Python's
// http.server on 127.0.0.1 - the icon table, the texts, refresh on show, on the timer and on the button, and what
// the tile shows when the informer fails or none is configured.

#include "controlsfixture.h"
#include "controltexts.h"
#include "extweatherwidget.h"
#include "forecastdocument.h"
#include "informerprocess.h"
#include "ngraphicswidget.h"
#include "niconwidget.h"
#include "nlocale.h"
#include "weathercontrolv1.h"
#include "weatherdata.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// Generous: the sanitizer builds run these beside every other test on a loaded machine.
constexpr int kFetchMs = 15000;

// The status after a good fetch is "updated in HH:MM", with a valid 24-hour time.
const QRegularExpression kUpdatedAt(QStringLiteral("^updated in ([01]\\d|2[0-3]):[0-5]\\d$"));

} // namespace

// One informer serves the whole run: it is started in initTestCase with the default document at
// w/27612_1.xml. Each test gets a new fixture and record. Tiles are added to the fixture's scene,
// and cleanup resets that fixture. The record is replaced in the next init.
class TestExtWeatherWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void iconFollowsPhenomenaAndTimeOfDay_data();
    void iconFollowsPhenomenaAndTimeOfDay();
    void showsMeanTemperatureDetailsAndUpdateTime();
    void startsBlankAndBindsTheRecord();
    void failedUpdateKeepsTheLastForecastWithAMark();
    void stalledInformerEndsInFailureNotUpdating();
    void updateButtonReplacesTheRequestInFlight();
    void refreshesWhileShownOnly();
    void withoutSourceSaysSoAndSendsNothing();
    void withoutCitySendsNothing();
    void tileClickGoesToThePageButtonClickDoesNot();
    void followsTheLanguage();

private:
    ExtWeatherWidget *makeTile(const QString &cityId, const QUrl &base, bool show = true);
    QByteArray document(int precipitation, int cloudiness, int tod) const;

    // The stall/ and stall-once/ path prefixes used below rely on this kind.
    InformerProcess m_informer{InformerProcess::FaultServer};
    std::unique_ptr<ControlsFixture> m_fixture;
    std::unique_ptr<WeatherControlV1> m_record;
    // It counts up across data rows, so every row writes and fetches a file no other row touched.
    int m_nextCity = 1;
};

void TestExtWeatherWidget::initTestCase()
{
    // 300 seconds bounds the server's life for the whole run.
    QVERIFY(m_informer.start(300));
    ForecastDocument doc;
    QVERIFY(m_informer.put(QStringLiteral("w/27612_1.xml"), doc.bytes()));
}

void TestExtWeatherWidget::init()
{
    m_fixture = std::make_unique<ControlsFixture>();
    m_record = std::make_unique<WeatherControlV1>(QString(), QStringLiteral("Riverside"), 10, 20);
}

void TestExtWeatherWidget::cleanup()
{
    m_fixture.reset();
}

ExtWeatherWidget *TestExtWeatherWidget::makeTile(const QString &cityId, const QUrl &base, bool show)
{
    auto *tile = new ExtWeatherWidget;
    // The tile stays hidden until base URL, city and record are set. Showing is what starts a
    // fetch, and tests that pass show=false expect no request.
    tile->setVisible(false);
    m_fixture->scene.addItem(tile);
    tile->setBaseUrl(base);
    // The city goes on the shared record before binding, so the tile reads it from the record.
    m_record->setCityId(cityId);
    tile->setControl(m_record.get());
    tile->setPos(40, 30);
    if (show)
        tile->setVisible(true);
    return tile;
}

// Only these three fields vary. Shift 0 keeps them unchanged, so the first forecast carries
// exactly the row's values.
QByteArray TestExtWeatherWidget::document(int precipitation, int cloudiness, int tod) const
{
    ForecastDocument doc;
    doc.precipitation = precipitation;
    doc.cloudiness = cloudiness;
    doc.tod = tod;
    return doc.bytes();
}

// The rows show the mapping. tod 0 and 3 take moon icons and 1 and 2 take sun icons. Cloudiness 0
// to 1 is clear and 2 to 3 cloudy. Precipitation 10 means none, 4 to 5 rain, 6 to 7 snow and 8
// storm. Cloudy rain, snow or storm ignore tod. Values 0, 9 and 11 give na.png.
void TestExtWeatherWidget::iconFollowsPhenomenaAndTimeOfDay_data()
{
    QTest::addColumn<int>("precipitation");
    QTest::addColumn<int>("cloudiness");
    QTest::addColumn<int>("tod");
    QTest::addColumn<QString>("icon");

    QTest::newRow("clear, night") << 10 << 1 << 0 << "moon.png";
    QTest::newRow("clear, morning") << 10 << 1 << 1 << "sun.png";
    QTest::newRow("clear, day") << 10 << 1 << 2 << "sun.png";
    QTest::newRow("clear, evening") << 10 << 0 << 3 << "moon.png";
    QTest::newRow("no rain, cloudy, day") << 10 << 2 << 2 << "sun_clouds.png";
    QTest::newRow("no rain, overcast, night") << 10 << 3 << 0 << "moon_cloud.png";
    QTest::newRow("rain, clear, day") << 4 << 1 << 1 << "sun_rain.png";
    QTest::newRow("showers, clear, night") << 5 << 0 << 3 << "moon_rain.png";
    QTest::newRow("rain, cloudy, day") << 4 << 2 << 2 << "raind.png";
    QTest::newRow("rain, cloudy, night") << 5 << 3 << 0 << "raind.png";
    QTest::newRow("snow, clear, day") << 6 << 1 << 2 << "sun_snow.png";
    QTest::newRow("snow, clear, night") << 7 << 1 << 0 << "moon_snow.png";
    QTest::newRow("snow, cloudy") << 7 << 2 << 1 << "snow.png";
    QTest::newRow("storm, clear, day") << 8 << 1 << 1 << "sun_thunder.png";
    QTest::newRow("storm, clear, night") << 8 << 0 << 3 << "moon_thunder.png";
    QTest::newRow("storm, cloudy") << 8 << 2 << 2 << "thunder.png";
    QTest::newRow("no precipitation 9") << 9 << 0 << 2 << "na.png";
    QTest::newRow("precipitation 0") << 0 << 1 << 1 << "na.png";
    QTest::newRow("precipitation 11") << 11 << 3 << 0 << "na.png";
}

void TestExtWeatherWidget::iconFollowsPhenomenaAndTimeOfDay()
{
    QFETCH(int, precipitation);
    QFETCH(int, cloudiness);
    QFETCH(int, tod);
    QFETCH(QString, icon);

    // The static mapping is checked first, then the same case through a real fetch, so the parsed
    // first forecast must reach the same icon.
    QCOMPARE(ExtWeatherWidget::iconFor(precipitation, cloudiness, tod), icon);

    const QString city = QStringLiteral("icon%1").arg(m_nextCity++);
    QVERIFY(m_informer.put(QStringLiteral("w/%1_1.xml").arg(city), document(precipitation, cloudiness, tod)));
    ExtWeatherWidget *tile = makeTile(city, m_informer.url(QStringLiteral("w/")));
    QTRY_COMPARE_WITH_TIMEOUT(tile->state(), ExtWeatherWidget::State::Updated, kFetchMs);
    QCOMPARE(tile->iconName(), icon);
    QCOMPARE(tile->forecast().precipitation, precipitation);
}

void TestExtWeatherWidget::showsMeanTemperatureDetailsAndUpdateTime()
{
    ExtWeatherWidget *tile = makeTile(QStringLiteral("27612"), m_informer.url(QStringLiteral("w/")));
    // The text changes at once on show, while the request is still in flight.
    QCOMPARE(tile->statusText(), QStringLiteral("update..."));
    QTRY_COMPARE_WITH_TIMEOUT(tile->state(), ExtWeatherWidget::State::Updated, kFetchMs);
    // -3 and 2: the mean -1/2 truncates to 0.
    QCOMPARE(tile->temperatureText(), QStringLiteral("0\u00b0C"));
    // wind 3..6, humidity 71..88, pressure 748..753, felt -7..-4; the first forecast of four.
    QCOMPARE(tile->detailsText(), QStringLiteral("Wind: 4m/s\r\nRelwet: 79%\r\nPresure: 750mm Hg\r\n"
                                                 "Feel like: -5\u00b0C"));
    QVERIFY2(kUpdatedAt.match(tile->statusText()).hasMatch(), qPrintable(tile->statusText()));
    const QString now = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    const QString before = QTime::currentTime().addSecs(-60).toString(QStringLiteral("hh:mm"));
    // The minute may roll over between the fetch and this check, so the previous minute is
    // accepted too. addSecs wraps past midnight to 23:59.
    QVERIFY(tile->statusText().endsWith(now) || tile->statusText().endsWith(before));
    QCOMPARE(tile->iconName(), QStringLiteral("sun.png"));
    QCOMPARE(tile->title(), QStringLiteral("Riverside"));
    QCOMPARE(tile->size(), QSizeF(240, 160));
}

void TestExtWeatherWidget::startsBlankAndBindsTheRecord()
{
    // These are set before binding, since the tile reads them from the record in setControl.
    m_record->setFontColor(QStringLiteral("#12ab34"));
    m_record->setShowRound(false);
    ExtWeatherWidget *tile = makeTile(QStringLiteral("27612"), m_informer.url(QStringLiteral("w/")), false);
    // Hidden, so nothing was fetched: these are the blank placeholders.
    QCOMPARE(tile->temperatureText(), QStringLiteral("NA\u00b0C"));
    QCOMPARE(tile->statusText(), QStringLiteral("undefined"));
    QCOMPARE(tile->iconName(), QStringLiteral("na.png"));
    QCOMPARE(tile->detailsText(), QString());
    QCOMPARE(tile->textColor(), QColor(QStringLiteral("#12ab34")));
    QVERIFY(!tile->showRound());
    QCOMPARE(tile->objectName(), m_record->uid());
    QCOMPARE(tile->weatherData()->cityId(), QStringLiteral("27612"));
    QCOMPARE(tile->weatherData()->cityName(), QStringLiteral("Riverside"));
    QVERIFY(!tile->weatherData()->isBusy());

    // An empty colour keeps the default; an absent showRound means a frame.
    WeatherControlV1 plain(QString(), QStringLiteral("Plain"), 0, 0);
    // This tile is never shown and has no base URL, so only the binding itself is checked.
    ExtWeatherWidget other;
    other.setControl(&plain);
    QCOMPARE(other.textColor(), QColor(Qt::black));
    QVERIFY(other.showRound());
}

void TestExtWeatherWidget::failedUpdateKeepsTheLastForecastWithAMark()
{
    const QString city = QStringLiteral("fading");
    // Storm with cloudiness 3 maps to thunder.png, which must stay after the failure.
    QVERIFY(m_informer.put(QStringLiteral("w/%1_1.xml").arg(city), document(8, 3, 2)));
    ExtWeatherWidget *tile = makeTile(city, m_informer.url(QStringLiteral("w/")));
    QTRY_COMPARE_WITH_TIMEOUT(tile->state(), ExtWeatherWidget::State::Updated, kFetchMs);
    const QString updated = tile->statusText();
    const QString temperature = tile->temperatureText();
    const QString details = tile->detailsText();

    // The informer loses the file: the next update fails with 404.
    QVERIFY(m_informer.remove(QStringLiteral("w/%1_1.xml").arg(city)));
    // The count is taken before the click, so exactly one new request is expected.
    const int before = m_informer.requestCount();
    m_fixture->click(ControlsFixture::centre(tile->updateButton()));
    QTRY_COMPARE_WITH_TIMEOUT(tile->state(), ExtWeatherWidget::State::Failed, kFetchMs);
    QTRY_COMPARE(m_informer.requestCount() - before, 1);
    // A failure after a success keeps the old status with " (failed)" added, and keeps
    // temperature, details and icon.
    QCOMPARE(tile->statusText(), updated + QStringLiteral(" (failed)"));
    QCOMPARE(tile->temperatureText(), temperature);
    QCOMPARE(tile->detailsText(), details);
    QCOMPARE(tile->iconName(), QStringLiteral("thunder.png"));

    // And the next good answer clears the mark.
    QVERIFY(m_informer.put(QStringLiteral("w/%1_1.xml").arg(city), document(6, 0, 0)));
    m_fixture->click(ControlsFixture::centre(tile->updateButton()));
    QTRY_COMPARE_WITH_TIMEOUT(tile->state(), ExtWeatherWidget::State::Updated, kFetchMs);
    QVERIFY(kUpdatedAt.match(tile->statusText()).hasMatch());
    QCOMPARE(tile->iconName(), QStringLiteral("moon_snow.png"));
}

void TestExtWeatherWidget::stalledInformerEndsInFailureNotUpdating()
{
    // Created hidden and without a URL, so no request leaves before the transfer timeout is cut to
    // 1.2 s. Only then do the stalling URL and show follow.
    ExtWeatherWidget *tile = makeTile(QStringLiteral("27612"), QUrl(), false);
    tile->weatherData()->setTransferTimeout(1200);
    tile->setBaseUrl(m_informer.url(QStringLiteral("stall/w/")));
    tile->setVisible(true);
    QCOMPARE(tile->statusText(), QStringLiteral("update..."));
    QTRY_COMPARE_WITH_TIMEOUT(tile->state(), ExtWeatherWidget::State::Failed, 10000);
    // With no earlier forecast there is nothing to mark, so the status is the plain failure text.
    QCOMPARE(tile->statusText(), QStringLiteral("update failed"));
    QCOMPARE(tile->temperatureText(), QStringLiteral("NA\u00b0C"));
    QVERIFY(!tile->weatherData()->isBusy());
}

void TestExtWeatherWidget::updateButtonReplacesTheRequestInFlight()
{
    const int before = m_informer.requestCount();
    // Under stall-once/ the first request goes unanswered. After 200 ms the tile must still be
    // Updating, and the click must replace that request with one that is answered.
    ExtWeatherWidget *tile = makeTile(QStringLiteral("27612"), m_informer.url(QStringLiteral("stall-once/w/")));
    QTRY_COMPARE(m_informer.requestCount() - before, 1);
    QTest::qWait(200);
    QCOMPARE(tile->state(), ExtWeatherWidget::State::Updating);
    m_fixture->click(ControlsFixture::centre(tile->updateButton()));
    QTRY_COMPARE_WITH_TIMEOUT(tile->state(), ExtWeatherWidget::State::Updated, kFetchMs);
    // Exactly two requests, and no third after a further 200 ms: the abandoned request is not
    // retried.
    QTRY_COMPARE(m_informer.requestCount() - before, 2);
    QTest::qWait(200);
    QCOMPARE(m_informer.requestCount() - before, 2);
    // 0°C is the default document's mean, so the answered request is the one shown.
    QCOMPARE(tile->temperatureText(), QStringLiteral("0\u00b0C"));
}

void TestExtWeatherWidget::refreshesWhileShownOnly()
{
    ExtWeatherWidget *tile = makeTile(QStringLiteral("27612"), m_informer.url(QStringLiteral("w/")), false);
    // The default period is 900000 ms, 15 minutes. A hidden tile keeps its timer stopped and sends
    // nothing.
    QCOMPARE(tile->refreshTimer()->interval(), 900000);
    QVERIFY(!tile->refreshTimer()->isActive());
    const int before = m_informer.requestCount();
    QTest::qWait(200);
    QCOMPARE(m_informer.requestCount(), before);

    // Shortened only here, so that several periods pass within the test.
    tile->refreshTimer()->setInterval(400);
    tile->setVisible(true);
    QVERIFY(tile->refreshTimer()->isActive());
    // At a 400 ms period, three requests prove the fetch on show plus timer ticks.
    QTRY_VERIFY_WITH_TIMEOUT(m_informer.requestCount() - before >= 3, 10000);
    tile->setVisible(false);
    QVERIFY(!tile->refreshTimer()->isActive());
    // A request sent just before hiding may still be logged; after that, silence for several periods.
    QTest::qWait(800);
    const int afterHide = m_informer.requestCount();
    // 1200 ms is three full periods with no request.
    QTest::qWait(1200);
    QCOMPARE(m_informer.requestCount(), afterHide);

    // A page hidden as a whole hides the tile too.
    auto *page = new NGraphicsWidget;
    m_fixture->scene.addItem(page);
    const int beforeShow = m_informer.requestCount();
    // The tile becomes the page's child. Showing it starts the timer and exactly one fetch.
    tile->setParentItem(page);
    tile->setVisible(true);
    QVERIFY(tile->refreshTimer()->isActive());
    QTRY_COMPARE(m_informer.requestCount(), beforeShow + 1);
    // Hiding the parent must stop the child's timer even though the tile itself was never hidden.
    page->setVisible(false);
    QVERIFY(!tile->refreshTimer()->isActive());
}

void TestExtWeatherWidget::withoutSourceSaysSoAndSendsNothing()
{
    const int before = m_informer.requestCount();
    // An empty base URL gives NoSource at once, and the update button changes nothing.
    ExtWeatherWidget *tile = makeTile(QStringLiteral("27612"), QUrl());
    QCOMPARE(tile->state(), ExtWeatherWidget::State::NoSource);
    QCOMPARE(tile->statusText(), QStringLiteral("no weather source"));
    m_fixture->click(ControlsFixture::centre(tile->updateButton()));
    QCOMPARE(tile->statusText(), QStringLiteral("no weather source"));
    // A file: URL counts as no source as well.
    ExtWeatherWidget *unusable = makeTile(QStringLiteral("27612"), QUrl(QStringLiteral("file:///tmp/")));
    QCOMPARE(unusable->state(), ExtWeatherWidget::State::NoSource);
    QTest::qWait(300);
    // The 300 ms wait gives any stray request time to reach the server log.
    QCOMPARE(m_informer.requestCount(), before);
    QCOMPARE(tile->temperatureText(), QStringLiteral("NA\u00b0C"));
}

void TestExtWeatherWidget::withoutCitySendsNothing()
{
    const int before = m_informer.requestCount();
    // An empty city id: neither the show nor the button sends a request.
    ExtWeatherWidget *tile = makeTile(QString(), m_informer.url(QStringLiteral("w/")));
    m_fixture->click(ControlsFixture::centre(tile->updateButton()));
    QTest::qWait(300);
    QCOMPARE(m_informer.requestCount(), before);
    // Nothing was asked for, so nothing is "updating".
    QCOMPARE(tile->statusText(), QStringLiteral("undefined"));
}

void TestExtWeatherWidget::tileClickGoesToThePageButtonClickDoesNot()
{
    ExtWeatherWidget *tile = makeTile(QStringLiteral("27612"), m_informer.url(QStringLiteral("w/")));
    QTRY_COMPARE_WITH_TIMEOUT(tile->state(), ExtWeatherWidget::State::Updated, kFetchMs);
    QSignalSpy clicked(tile, &NBaseWidget::clicked);
    const int before = m_informer.requestCount();
    // A point inside the tile but off the update button.
    m_fixture->click(ControlsFixture::at(tile, QPointF(60, 30)));
    QCOMPARE(clicked.count(), 1);
    m_fixture->click(ControlsFixture::centre(tile->updateButton()));
    QCOMPARE(clicked.count(), 1);
    // The button fetches exactly once, but it does not emit the tile's clicked.
    QTRY_COMPARE(m_informer.requestCount() - before, 1);
}

void TestExtWeatherWidget::followsTheLanguage()
{
    NLocale catalogue;
    // With en_US installed, the texts match the English literals the other tests expect.
    QVERIFY(catalogue.setLanguage(QStringLiteral("en_US")));
    ControlTexts::setCatalogue(&catalogue);
    ExtWeatherWidget *tile = makeTile(QStringLiteral("27612"), m_informer.url(QStringLiteral("w/")));
    QTRY_COMPARE_WITH_TIMEOUT(tile->state(), ExtWeatherWidget::State::Updated, kFetchMs);
    QVERIFY(tile->detailsText().startsWith(QStringLiteral("Wind: ")));

    QVERIFY(catalogue.setLanguage(QStringLiteral("ru_RU")));
    // Switching the language rebuilds the details and status from the catalogue without a new
    // fetch. Here the wind value 4 sits between two catalogue texts.
    QVERIFY(tile->detailsText().startsWith(catalogue.text(61181) + QStringLiteral("4") + catalogue.text(61182)));
    QVERIFY(tile->statusText().startsWith(catalogue.text(61188)));
    QVERIFY(!tile->statusText().startsWith(QStringLiteral("updated")));

    ExtWeatherWidget *none = makeTile(QStringLiteral("27612"), QUrl());
    QCOMPARE(none->statusText(), QStringLiteral("нет источника погоды"));
    // catalogue is a local, so the global pointer is cleared before it is destroyed.
    ControlTexts::setCatalogue(nullptr);
}

QTEST_MAIN(TestExtWeatherWidget)
#include "tst_extweatherwidget.moc"

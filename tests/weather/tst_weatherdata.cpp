// The forecast fetcher against Python's http.server on 127.0.0.1: what it asks for, what it publishes, and how
// every fault of the informer ends (404, redirects, a stalled or trickling answer, a huge body, malformed XML).

#include "forecastdocument.h"
#include "informerprocess.h"
#include "weatherdata.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// Runs WeatherData end to end against two local InformerProcess servers. The plain server serves
// files that were put under it. With the fault server, the path prefix picks the misbehaviour, as
// the rows below use it. Both servers live for the whole run, so request counts are always
// compared as differences from a "before" snapshot taken in each test.
class TestWeatherData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void fetchesTheCityFileBelowTheBase();
    void nothingIsSentWithoutCityOrSource_data();
    void nothingIsSentWithoutCityOrSource();
    void baseUrlMustBeAnAbsoluteHttpAddress_data();
    void baseUrlMustBeAnAbsoluteHttpAddress();
    void cityIdStaysOnePathSegment_data();
    void cityIdStaysOnePathSegment();
    void faultyAnswersEndInFailureWithoutForecast_data();
    void faultyAnswersEndInFailureWithoutForecast();
    void hugeBodyIsAbortedEarly_data();
    void hugeBodyIsAbortedEarly();
    void redirectOnTheSameInformerIsFollowed();
    void newRequestAbortsTheOneInFlight();
    void slowButTimelyAnswerArrives();
    void forecastCrossesAQueuedConnection();
    void destroyedWithARequestInFlight();

private:
    // Shared by every test, which is why requestCount and requests() are only read relative to a
    // snapshot.
    InformerProcess m_plain{InformerProcess::PlainHttpServer};
    InformerProcess m_faults{InformerProcess::FaultServer};
};

void TestWeatherData::initTestCase()
{
    QVERIFY(m_plain.start(300));
    QVERIFY(m_faults.start(300));
    ForecastDocument doc;
    // The plain server gets a windows-1251 copy, so the end-to-end fetch also exercises decoding
    // by the declared charset. The redirect/ test below ends at /27612_1.xml on the fault server.
    QVERIFY(m_plain.put(QStringLiteral("informer/27612_1.xml"), doc.bytes("windows-1251")));
    QVERIFY(m_faults.put(QStringLiteral("27612_1.xml"), doc.bytes()));
    // Well-formed XML with the wrong root, so the transfer succeeds and the failure has to come
    // from the reader.
    QVERIFY(m_faults.put(QStringLiteral("wrongroot_1.xml"),
                         QByteArrayLiteral("<?xml version=\"1.0\"?><WEATHER><REPORT/></WEATHER>")));
}

void TestWeatherData::fetchesTheCityFileBelowTheBase()
{
    WeatherData weather;
    weather.setCity(QStringLiteral("Home"), QStringLiteral("27612"));
    // The missing trailing slash is added, as the next line shows. Without it, resolving the file
    // name would replace "informer" instead of going below it.
    QVERIFY(weather.setBaseUrl(m_plain.url(QStringLiteral("informer"))));
    QCOMPARE(weather.baseUrl(), m_plain.url(QStringLiteral("informer/")));
    QSignalSpy updated(&weather, &WeatherData::WeatherUpdated);
    QSignalSpy failed(&weather, &WeatherData::WeatherFailed);

    const int before = m_plain.requestCount();
    // request() returns true and leaves the object busy. The answer arrives only while QTRY spins
    // the event loop.
    QVERIFY(weather.request());
    QVERIFY(weather.isBusy());
    QTRY_COMPARE_WITH_TIMEOUT(updated.count(), 1, 15000);
    QCOMPARE(failed.count(), 0);
    QVERIFY(!weather.isBusy());
    // The signal's first argument is the Forecast wrapped in a QVariant.
    const auto forecast = updated.first().first().value<ForecastClass::Forecast>();
    QCOMPARE(forecast.name, QStringLiteral("Riverton"));
    QCOMPARE(forecast.cityId, QStringLiteral("27612"));
    // -3 and 88 show that the first forecast survived the windows-1251 copy intact.
    QCOMPARE(forecast.temperatureMin, -3);
    QCOMPARE(forecast.relwetMax, 88);
    // The server's log line may reach this process after the answer did.
    QTRY_COMPARE(m_plain.requests().mid(before), QStringList{QStringLiteral("/informer/27612_1.xml")});
}

// One row for each precondition of request(): a non-empty city id, and a base URL that was
// accepted.
void TestWeatherData::nothingIsSentWithoutCityOrSource_data()
{
    QTest::addColumn<QString>("cityId");
    QTest::addColumn<bool>("withSource");

    QTest::newRow("empty city id") << QString() << true;
    QTest::newRow("no source") << QStringLiteral("27612") << false;
}

void TestWeatherData::nothingIsSentWithoutCityOrSource()
{
    QFETCH(QString, cityId);
    QFETCH(bool, withSource);

    WeatherData weather;
    weather.setCity(QStringLiteral("Home"), cityId);
    if (withSource)
        QVERIFY(weather.setBaseUrl(m_faults.url()));
    QCOMPARE(weather.hasSource(), withSource);
    QSignalSpy updated(&weather, &WeatherData::WeatherUpdated);
    QSignalSpy failed(&weather, &WeatherData::WeatherFailed);
    const int before = m_faults.requestCount();
    // request() refuses at once and never becomes busy. The 300 ms wait shows that no delayed
    // request or signal follows.
    QVERIFY(!weather.request());
    QVERIFY(!weather.isBusy());
    QTest::qWait(300);
    QCOMPARE(m_faults.requestCount(), before);
    QCOMPARE(updated.count() + failed.count(), 0);
}

void TestWeatherData::baseUrlMustBeAnAbsoluteHttpAddress_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("used");

    QTest::newRow("with slash") << "http://127.0.0.1:8123/weather/"
                                << "http://127.0.0.1:8123/weather/";
    QTest::newRow("slash added") << "http://127.0.0.1:8123/weather"
                                 << "http://127.0.0.1:8123/weather/";
    QTest::newRow("host only") << "http://127.0.0.1:8123"
                               << "http://127.0.0.1:8123/";
    QTest::newRow("https") << "https://localhost/w/"
                           << "https://localhost/w/";
    QTest::newRow("upper-case scheme") << "HTTP://127.0.0.1/w/"
                                       << "http://127.0.0.1/w/";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("relative") << "weather/"
                              << "";
    QTest::newRow("no host") << "http:///weather/"
                             << "";
    QTest::newRow("file") << "file:///etc/"
                          << "";
    QTest::newRow("ftp") << "ftp://127.0.0.1/w/"
                         << "";
    QTest::newRow("query") << "http://127.0.0.1/w/?city="
                           << "";
    QTest::newRow("fragment") << "http://127.0.0.1/w/#x"
                              << "";
}

void TestWeatherData::baseUrlMustBeAnAbsoluteHttpAddress()
{
    QFETCH(QString, given);
    QFETCH(QString, used);

    WeatherData weather;
    // The return value, baseUrl and hasSource must all agree on whether the address was kept.
    QCOMPARE(weather.setBaseUrl(QUrl(given)), !used.isEmpty());
    QCOMPARE(weather.baseUrl().toString(), used);
    QCOMPARE(weather.hasSource(), !used.isEmpty());
}

// Every id must stay a single path segment. Slashes become %2F, so "../../etc/passwd" cannot climb
// out of /base/. A lone ".." is followed by "_1.xml", so it is no longer a dot segment. "%2F" has
// its % encoded as %25, so it is not decoded into a slash.
void TestWeatherData::cityIdStaysOnePathSegment_data()
{
    QTest::addColumn<QString>("cityId");
    QTest::addColumn<QString>("path");

    QTest::newRow("digits") << "27612"
                            << "/base/27612_1.xml";
    QTest::newRow("letters, dash, underscore") << "Ab-c_9"
                                               << "/base/Ab-c_9_1.xml";
    QTest::newRow("parent folders") << "../../etc/passwd"
                                    << "/base/..%2F..%2Fetc%2Fpasswd_1.xml";
    QTest::newRow("dot dot alone") << ".."
                                   << "/base/.._1.xml";
    QTest::newRow("absolute path") << "/etc/passwd"
                                   << "/base/%2Fetc%2Fpasswd_1.xml";
    QTest::newRow("another host") << "//evil.example/x"
                                  << "/base/%2F%2Fevil.example%2Fx_1.xml";
    QTest::newRow("user info") << "@evil.example:80"
                               << "/base/%40evil.example%3A80_1.xml";
    QTest::newRow("query and fragment") << "1?x=2#y"
                                        << "/base/1%3Fx%3D2%23y_1.xml";
    QTest::newRow("backslash") << "..\\..\\x"
                               << "/base/..%5C..%5Cx_1.xml";
    QTest::newRow("already encoded") << "%2F"
                                     << "/base/%252F_1.xml";
    QTest::newRow("space and cyrillic") << "Нов Город"
                                        << "/base/%D0%9D%D0%BE%D0%B2%20%D0%93%D0%BE%D1%80%D0%BE%D0%B4_1.xml";
    QTest::newRow("line break") << "1\r\nHost: x"
                                << "/base/1%0D%0AHost%3A%20x_1.xml";
}

void TestWeatherData::cityIdStaysOnePathSegment()
{
    QFETCH(QString, cityId);
    QFETCH(QString, path);

    // '.' is unreserved and goes out as it is; every other byte outside [A-Za-z0-9_-] is percent-encoded.
    const QUrl base = m_faults.url(QStringLiteral("base/"));
    // forecastUrl is static, so it is checked first without any network: same scheme, host, port
    // and folder, and no query or fragment, whatever ?, # or @ the id holds.
    const QUrl url = WeatherData::forecastUrl(base, cityId);
    QCOMPARE(url.host(), QStringLiteral("127.0.0.1"));
    QCOMPARE(url.port(), int(m_faults.port()));
    QCOMPARE(url.scheme(), QStringLiteral("http"));
    QCOMPARE(url.adjusted(QUrl::RemoveFilename), base);
    QVERIFY(!url.hasQuery());
    QVERIFY(!url.hasFragment());

    WeatherData weather;
    weather.setCity(QStringLiteral("x"), cityId);
    QVERIFY(weather.setBaseUrl(base));
    QSignalSpy failed(&weather, &WeatherData::WeatherFailed);
    const int before = m_faults.requestCount();
    QVERIFY(weather.request());
    // Nothing is stored under base/, so each request fails. This test only needs the path that the
    // server logged.
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 15000); // nothing is served there: 404
    QTRY_COMPARE(m_faults.requestCount() - before, 1);
    const QStringList seen = m_faults.requests().mid(before);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first(), path);
    // Two slashes, both from "/base/". Any slash in the id would add one.
    QCOMPARE(seen.first().count(QLatin1Char('/')), 2);
}

// The prefix picks the fault. A timeout of 20000 means the transfer timeout should not be what
// ends the request, while the 1500 rows must end through it. Every row expects exactly one
// request.
void TestWeatherData::faultyAnswersEndInFailureWithoutForecast_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("cityId");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<int>("requests");

    QTest::newRow("404") << ""
                         << "nosuchcity" << 20000 << 1;
    QTest::newRow("malformed xml") << "bad/"
                                   << "27612" << 20000 << 1;
    QTest::newRow("wrong root") << ""
                                << "wrongroot" << 20000 << 1;
    QTest::newRow("empty body") << "empty/"
                                << "27612" << 20000 << 1;
    QTest::newRow("redirect to another origin") << "offsite/"
                                                << "27612" << 20000 << 1;
    QTest::newRow("stalled after half the body") << "stall/"
                                                 << "27612" << 1500 << 1;
    QTest::newRow("trickling, never done") << "trickle/"
                                           << "27612" << 1500 << 1;
}

void TestWeatherData::faultyAnswersEndInFailureWithoutForecast()
{
    QFETCH(QString, prefix);
    QFETCH(QString, cityId);
    QFETCH(int, timeout);
    QFETCH(int, requests);

    WeatherData weather;
    weather.setCity(QStringLiteral("x"), cityId);
    // The transfer timeout must be set before request() for it to apply to this fetch.
    weather.setTransferTimeout(timeout);
    QVERIFY(weather.setBaseUrl(m_faults.url(prefix)));
    QSignalSpy updated(&weather, &WeatherData::WeatherUpdated);
    QSignalSpy failed(&weather, &WeatherData::WeatherFailed);
    const int before = m_faults.requestCount();
    QElapsedTimer clock;
    clock.start();
    QVERIFY(weather.request());
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 15000);
    QVERIFY(!weather.isBusy());
    QCOMPARE(updated.count(), 0);
    // Neither the redirect target on the other origin nor any retry was asked for.
    QTRY_COMPARE(m_faults.requestCount() - before, requests);
    // Only the timeout rows check elapsed time. The failure may not come before the transfer
    // timeout, allowing 100 ms of slack.
    if (timeout < 20000)
        QVERIFY2(clock.elapsed() >= timeout - 100, qPrintable(QString::number(clock.elapsed())));
    // Waiting another 200 ms shows the failure is final: no second signal and no retry.
    QTest::qWait(200);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(m_faults.requestCount() - before, requests);
}

// With and without a declared length. The size limit must hold even when no length is declared.
void TestWeatherData::hugeBodyIsAbortedEarly_data()
{
    QTest::addColumn<QString>("prefix");

    QTest::newRow("with length") << "huge/";
    QTest::newRow("without length") << "huge-unsized/";
}

void TestWeatherData::hugeBodyIsAbortedEarly()
{
    QFETCH(QString, prefix);

    // 64 MiB take the server well over a second to write in its 64 KiB steps; the fetcher must hang up long
    // before, and the server tells how far it got.
    WeatherData weather;
    // 67108864 is 64 × 1024 × 1024, the 64 MiB named above.
    weather.setCity(QStringLiteral("x"), QStringLiteral("67108864"));
    QVERIFY(weather.setBaseUrl(m_faults.url(prefix)));
    QSignalSpy updated(&weather, &WeatherData::WeatherUpdated);
    QSignalSpy failed(&weather, &WeatherData::WeatherFailed);
    QVERIFY(weather.request());
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 20000);
    QCOMPARE(updated.count(), 0);
    // The message has to mention "larger", which ties the failure to the size limit rather than a
    // timeout or a parse error.
    QVERIFY(failed.first().first().toString().contains(QLatin1String("larger")));
    const QString note = QStringLiteral("client went away after (\\d+) of (\\d+) bytes of /%1").arg(prefix);
    QString log;
    // The server writes its note only once it sees the closed connection, so its log is polled
    // instead of being read once.
    QTRY_VERIFY_WITH_TIMEOUT((log = m_faults.log()).contains(QRegularExpression(note)), 20000);
    const QRegularExpressionMatch match = QRegularExpression(note).match(log);
    // The server counts bytes it wrote, not bytes the fetcher read, so the bound is 16 ×
    // MaxBodyBytes rather than MaxBodyBytes itself.
    QVERIFY(match.captured(1).toLongLong() < 16 * WeatherData::MaxBodyBytes);
}

// redirect/ sends the fetcher to /27612_1.xml on the same server. Both paths must appear, in this
// order, followed by a forecast. Contrast this with the offsite row above, which must fail.
void TestWeatherData::redirectOnTheSameInformerIsFollowed()
{
    WeatherData weather;
    weather.setCity(QStringLiteral("x"), QStringLiteral("27612"));
    QVERIFY(weather.setBaseUrl(m_faults.url(QStringLiteral("redirect/"))));
    QSignalSpy updated(&weather, &WeatherData::WeatherUpdated);
    const int before = m_faults.requestCount();
    QVERIFY(weather.request());
    QTRY_COMPARE_WITH_TIMEOUT(updated.count(), 1, 15000);
    QTRY_COMPARE(m_faults.requests().mid(before),
                 (QStringList{QStringLiteral("/redirect/27612_1.xml"), QStringLiteral("/27612_1.xml")}));
}

void TestWeatherData::newRequestAbortsTheOneInFlight()
{
    // The first request of this path stalls; the second is answered. Only the second may report anything.
    WeatherData weather;
    weather.setCity(QStringLiteral("x"), QStringLiteral("27612"));
    QVERIFY(weather.setBaseUrl(m_faults.url(QStringLiteral("stall-once/"))));
    QSignalSpy updated(&weather, &WeatherData::WeatherUpdated);
    QSignalSpy failed(&weather, &WeatherData::WeatherFailed);
    const int before = m_faults.requestCount();
    QVERIFY(weather.request());
    // The first request has to reach the server and stall before the second one is sent.
    QTRY_COMPARE(m_faults.requestCount() - before, 1);
    QTest::qWait(200);
    QVERIFY(weather.isBusy());
    // request() while busy returns true and replaces the stalled fetch.
    QVERIFY(weather.request());
    QTRY_COMPARE_WITH_TIMEOUT(updated.count(), 1, 15000);
    QTRY_COMPARE(m_faults.requestCount() - before, 2);
    // Another 300 ms shows the aborted first fetch reports nothing late and is not re-sent.
    QTest::qWait(300);
    QCOMPARE(updated.count(), 1);
    QCOMPARE(failed.count(), 0);
    QCOMPARE(m_faults.requestCount() - before, 2);
    QVERIFY(!weather.isBusy());
}

// A 5000 ms transfer timeout must not cut off an answer that is slow but finishes before it.
void TestWeatherData::slowButTimelyAnswerArrives()
{
    WeatherData weather;
    weather.setCity(QStringLiteral("x"), QStringLiteral("27612"));
    weather.setTransferTimeout(5000);
    QVERIFY(weather.setBaseUrl(m_faults.url(QStringLiteral("slow/1200/"))));
    QSignalSpy updated(&weather, &WeatherData::WeatherUpdated);
    QSignalSpy failed(&weather, &WeatherData::WeatherFailed);
    QVERIFY(weather.request());
    QTRY_COMPARE_WITH_TIMEOUT(updated.count(), 1, 10000);
    QCOMPARE(failed.count(), 0);
}

void TestWeatherData::forecastCrossesAQueuedConnection()
{
    WeatherData weather;
    weather.setCity(QStringLiteral("x"), QStringLiteral("27612"));
    QVERIFY(weather.setBaseUrl(m_faults.url()));
    ForecastClass::Forecast received;
    int calls = 0;
    connect(
        &weather, &WeatherData::WeatherUpdated, this,
        [&](ForecastClass::Forecast forecast) {
            received = forecast;
            ++calls;
        },
        Qt::QueuedConnection);
    // A queued connection copies the argument through the meta-type system, so the Forecast type
    // must be registered under this name.
    QVERIFY(QMetaType::type("ForecastClass::Forecast") != QMetaType::UnknownType);
    QVERIFY(weather.request());
    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 15000);
    QCOMPARE(received.temperatureMax, 2);
    // The queued copy equals the record that the owned ForecastClass still holds.
    QCOMPARE(received, weather.forecastClass()->forecast());
}

// Deleting the object while a stalled request is pending must not crash. The 200 ms wait lets any
// network events queued after the delete be processed.
void TestWeatherData::destroyedWithARequestInFlight()
{
    auto *weather = new WeatherData;
    weather->setCity(QStringLiteral("x"), QStringLiteral("27612"));
    QVERIFY(weather->setBaseUrl(m_faults.url(QStringLiteral("stall/"))));
    const int before = m_faults.requestCount();
    QVERIFY(weather->request());
    QTRY_COMPARE(m_faults.requestCount() - before, 1);
    delete weather;
    QTest::qWait(200);
}

QTEST_GUILESS_MAIN(TestWeatherData)
#include "tst_weatherdata.moc"

// The informer answer reader: the one accepted element path, the first forecast only, fields by name, missing
// values as 0, declared encodings, and "no data" without a change for everything else.

#include "forecastclass.h"
#include "forecastdocument.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Builds the Forecast the reader should produce from a sample document by copying each of the
// document's own values. cityId is passed in separately because it comes from setCity, not from
// the XML. QCOMPARE on two Forecasts needs an operator== for the type, so a field that operator
// leaves out would go unchecked here.
ForecastClass::Forecast expectedFirst(const ForecastDocument &doc, const QString &cityId)
{
    ForecastClass::Forecast f;
    f.name = doc.town;
    f.cityId = cityId;
    f.day = doc.day;
    f.month = doc.month;
    f.year = doc.year;
    f.hour = doc.hour;
    f.tod = doc.tod;
    f.predict = doc.predict;
    f.weekday = doc.weekday;
    f.cloudiness = doc.cloudiness;
    f.precipitation = doc.precipitation;
    f.rpower = doc.rpower;
    f.spower = doc.spower;
    f.windMin = doc.windMin;
    f.windMax = doc.windMax;
    f.windDirection = doc.windDirection;
    f.pressureMax = doc.pressureMax;
    f.pressureMin = doc.pressureMin;
    f.heatMax = doc.heatMax;
    f.heatMin = doc.heatMin;
    f.temperatureMax = doc.temperatureMax;
    f.temperatureMin = doc.temperatureMin;
    f.relwetMax = doc.relwetMax;
    f.relwetMin = doc.relwetMin;
    return f;
}

// Prepends only an XML declaration with no encoding, so each row below differs from the others in
// its element tree alone.
QByteArray wrap(const QByteArray &inner)
{
    return QByteArrayLiteral("<?xml version=\"1.0\"?>\n") + inner;
}

// A minimal forecast body that the reader accepts on the valid path. Rows built from it therefore
// fail because of their surroundings, not their content. The values 5 and 14 are checked again by
// the last two tests.
const QByteArray kForecastChildren =
    QByteArrayLiteral("<PHENOMENA cloudiness=\"2\" precipitation=\"5\" rpower=\"1\" spower=\"0\"/>"
                      "<TEMPERATURE max=\"14\" min=\"9\"/>");

} // namespace

// Pins down the parse contract of ForecastClass: which documents it accepts, what it takes from
// them, and what it leaves unchanged when it refuses a document.
class TestForecastClass : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryFieldOfTheFirstForecast();
    void honoursTheDeclaredEncoding_data();
    void honoursTheDeclaredEncoding();
    void documentsOffThePathGiveNoData_data();
    void documentsOffThePathGiveNoData();
    void missingFieldsReadAsZero_data();
    void missingFieldsReadAsZero();
    void aNewForecastForgetsValuesOfTheLastOne();
    void ownerNameStaysWhenTheTownHasNone();
};

void TestForecastClass::readsEveryFieldOfTheFirstForecast()
{
    ForecastDocument doc;
    ForecastClass forecast;
    // The configured name differs from the document's town, so the next checks show that the town
    // overrides it while the id 27612 still ends up in cityId.
    forecast.setCity(QStringLiteral("Configured name"), QStringLiteral("27612"));
    QVERIFY(forecast.parse(doc.bytes()));
    // Four forecasts follow each other in the file; only the first one counts.
    QCOMPARE(forecast.forecast(), expectedFirst(doc, QStringLiteral("27612")));
    // Absolute values back up the whole-record comparison, because expectedFirst and the reader
    // both read the same document and could agree on a wrong field.
    QCOMPARE(forecast.forecast().name, QStringLiteral("Riverton"));
    QCOMPARE(forecast.forecast().temperatureMin, -3);
    QCOMPARE(forecast.forecast().pressureMax, 753);
}

// Each row encodes the same town in the charset named by the declaration. Only a reader that
// decodes by that declaration gets the original QString back.
void TestForecastClass::honoursTheDeclaredEncoding_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QString>("town");

    QTest::newRow("utf-8 cyrillic") << QByteArray("UTF-8") << QStringLiteral("Москва");
    QTest::newRow("windows-1251 cyrillic") << QByteArray("windows-1251") << QStringLiteral("Москва");
    QTest::newRow("koi8-r cyrillic") << QByteArray("KOI8-R") << QStringLiteral("Санкт-Петербург");
    QTest::newRow("iso-8859-1 accents") << QByteArray("ISO-8859-1") << QStringLiteral("Zürich à Genève");
    QTest::newRow("utf-16 with byte order mark") << QByteArray("UTF-16") << QStringLiteral("Київ");
}

void TestForecastClass::honoursTheDeclaredEncoding()
{
    QFETCH(QByteArray, encoding);
    QFETCH(QString, town);

    ForecastDocument doc;
    doc.town = town;
    const QByteArray bytes = doc.bytes(encoding);
    // Without this guard, a reader that ignores the declaration and always assumes UTF-8 would
    // pass whenever the sample's bytes happen to match UTF-8. For example, ü in ISO-8859-1 is one
    // byte, but in UTF-8 it is two.
    if (encoding != "UTF-8")
        QVERIFY2(bytes != doc.bytes("UTF-8"), "the sample must not be plain UTF-8");
    ForecastClass forecast;
    forecast.setCity(QStringLiteral("x"), QStringLiteral("1"));
    QVERIFY(forecast.parse(bytes));
    QCOMPARE(forecast.forecast().name, town);
    // A numeric field after the town shows that parsing continued correctly past the decoded text.
    QCOMPARE(forecast.forecast().temperatureMax, doc.temperatureMax);
}

// Accepted path is MMWEATHER, REPORT, TOWN, FORECAST, each the first child of the one before, with
// names matched case-sensitively. Every row breaks the XML itself or one link of that chain.
void TestForecastClass::documentsOffThePathGiveNoData_data()
{
    QTest::addColumn<QByteArray>("document");

    const QByteArray forecast = "<FORECAST day=\"1\" tod=\"2\">" + kForecastChildren + "</FORECAST>";
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not xml") << QByteArray("{\"temperature\": 21}");
    // Cutting the bytes at 400 leaves elements open, so the document never ends well-formed.
    QTest::newRow("truncated") << ForecastDocument().bytes().left(400);
    // The first root is entirely correct, but the trailing X makes the whole input not
    // well-formed. The reader must reject it instead of stopping once the first root closes.
    QTest::newRow("two roots") << wrap("<MMWEATHER><REPORT><TOWN>" + forecast + "</TOWN></REPORT></MMWEATHER><X/>");
    QTest::newRow("html error page") << QByteArray("<html><body><h1>404 Not Found</h1></body></html>");
    QTest::newRow("root in lower case") << wrap("<mmweather><REPORT><TOWN>" + forecast +
                                                "</TOWN></REPORT></mmweather>");
    QTest::newRow("root without children") << wrap("<MMWEATHER sname=\"x\"/>");
    // META before REPORT: REPORT must be the first child of the root, not just present somewhere
    // under it.
    QTest::newRow("report not first") << wrap("<MMWEATHER><META/><REPORT><TOWN>" + forecast +
                                              "</TOWN></REPORT></MMWEATHER>");
    QTest::newRow("report without children") << wrap("<MMWEATHER><REPORT type=\"frc3\"/></MMWEATHER>");
    QTest::newRow("report does not start with town")
        << wrap("<MMWEATHER><REPORT><CITY/><TOWN>" + forecast + "</TOWN></REPORT></MMWEATHER>");
    QTest::newRow("town without children") << wrap("<MMWEATHER><REPORT><TOWN sname=\"x\"/></REPORT></MMWEATHER>");
    QTest::newRow("town does not start with forecast")
        << wrap("<MMWEATHER><REPORT><TOWN><NOTE/>" + forecast + "</TOWN></REPORT></MMWEATHER>");
    QTest::newRow("forecast without children")
        << wrap("<MMWEATHER><REPORT><TOWN><FORECAST day=\"1\" tod=\"2\"/></TOWN></REPORT></MMWEATHER>");
    // An extra TOWN level puts FORECAST one step too deep, so depth counts as well as names.
    QTest::newRow("forecast one level too deep")
        << wrap("<MMWEATHER><REPORT><TOWN><TOWN>" + forecast + "</TOWN></TOWN></REPORT></MMWEATHER>");
    QTest::newRow("forecast directly under report") << wrap("<MMWEATHER><REPORT>" + forecast + "</REPORT></MMWEATHER>");
    // &town; is not declared anywhere, which makes the document invalid XML even though the path
    // is right.
    QTest::newRow("undeclared entity") << wrap("<MMWEATHER><REPORT><TOWN sname=\"&town;\">" + forecast +
                                               "</TOWN></REPORT></MMWEATHER>");
    // 300 nested A elements inside an otherwise correct path. Per the row name, this exceeds the
    // nesting the reader allows, so the whole document is refused.
    QTest::newRow("nesting deeper than the reader allows")
        << wrap("<MMWEATHER><REPORT><TOWN><FORECAST>" + QByteArray("<A>").repeated(300) +
                QByteArray("</A>").repeated(300) + "</FORECAST></TOWN></REPORT></MMWEATHER>");
}

void TestForecastClass::documentsOffThePathGiveNoData()
{
    QFETCH(QByteArray, document);

    // A successful parse first sets a known state. The bad document must then return false and
    // leave forecast() exactly as it was.
    ForecastClass forecast;
    forecast.setCity(QStringLiteral("Old town"), QStringLiteral("42"));
    QVERIFY(forecast.parse(ForecastDocument().bytes()));
    const ForecastClass::Forecast before = forecast.forecast();

    QVERIFY(!forecast.parse(document));
    QCOMPARE(forecast.forecast(), before);
    ForecastClass::Forecast fresh;
    // The static overload must give the same verdict when it writes into a default-constructed
    // record.
    QVERIFY(!ForecastClass::parse(document, &fresh));
}

void TestForecastClass::missingFieldsReadAsZero_data()
{
    QTest::addColumn<QByteArray>("forecastChildren");
    QTest::addColumn<QString>("attributes");
    // Each row also asserts, through what is missing, which fields must fall back to 0.
    QTest::addColumn<QList<int>>("expected"); // tod, precipitation, cloudiness, tempMax, tempMin, windMax, heatMin

    QTest::newRow("all present")
        << QByteArray("<PHENOMENA cloudiness=\"3\" precipitation=\"8\"/><TEMPERATURE max=\"31\" min=\"24\"/>"
                      "<WIND max=\"9\"/><HEAT min=\"27\"/>")
        << QStringLiteral("tod=\"2\"") << QList<int>{2, 8, 3, 31, 24, 9, 27};
    QTest::newRow("no tod, no phenomena")
        << QByteArray("<TEMPERATURE max=\"31\" min=\"24\"/><WIND max=\"9\"/><HEAT min=\"27\"/>") << QString()
        << QList<int>{0, 0, 0, 31, 24, 9, 27};
    QTest::newRow("empty elements") << QByteArray("<PHENOMENA/><TEMPERATURE/><WIND/><HEAT/>")
                                    << QStringLiteral("tod=\"3\"") << QList<int>{3, 0, 0, 0, 0, 0, 0};
    QTest::newRow("unknown children only") << QByteArray("<SUNRISE at=\"7\"/><UV index=\"2\"/>")
                                           << QStringLiteral("tod=\"1\"") << QList<int>{1, 0, 0, 0, 0, 0, 0};
    // "night", "cloudy", "8.5" and "x" are not integers and read as 0. "-12" is a signed integer
    // and is kept.
    QTest::newRow("non-numeric values")
        << QByteArray("<PHENOMENA cloudiness=\"cloudy\" precipitation=\"8.5\"/><TEMPERATURE max=\"-12\" min=\"x\"/>")
        << QStringLiteral("tod=\"night\"") << QList<int>{0, 0, 0, -12, 0, 0, 0};
    // Names are case-sensitive: phenomena, MAX and TOD are different names, so of the known fields
    // only min=24 is read.
    QTest::newRow("attributes in lower case are other names")
        << QByteArray("<phenomena cloudiness=\"3\"/><TEMPERATURE MAX=\"31\" min=\"24\"/>")
        << QStringLiteral("TOD=\"2\"") << QList<int>{0, 0, 0, 0, 24, 0, 0};
    // Two TEMPERATURE children: the second overwrites the first, giving 20 and 10 rather than 1
    // and 0.
    QTest::newRow("later children of a name win")
        << QByteArray("<TEMPERATURE max=\"1\" min=\"0\"/><TEMPERATURE max=\"20\" min=\"10\"/>")
        << QStringLiteral("tod=\"0\"") << QList<int>{0, 0, 0, 20, 10, 0, 0};
}

void TestForecastClass::missingFieldsReadAsZero()
{
    QFETCH(QByteArray, forecastChildren);
    QFETCH(QString, attributes);
    QFETCH(QList<int>, expected);

    const QByteArray document = wrap("<MMWEATHER><REPORT><TOWN><FORECAST " + attributes.toUtf8() + ">" +
                                     forecastChildren + "</FORECAST></TOWN></REPORT></MMWEATHER>");
    // Preset name and cityId show that the static parse keeps cityId. day and relwetMax have no
    // source in this document and must come out as 0.
    ForecastClass::Forecast f;
    f.name = QStringLiteral("Configured");
    f.cityId = QStringLiteral("77");
    // The static overload writes into the caller's record and needs no setCity.
    QVERIFY(ForecastClass::parse(document, &f));
    QCOMPARE(
        (QList<int>{f.tod, f.precipitation, f.cloudiness, f.temperatureMax, f.temperatureMin, f.windMax, f.heatMin}),
        expected);
    QCOMPARE(f.day, 0);
    QCOMPARE(f.relwetMax, 0);
    QCOMPARE(f.cityId, QStringLiteral("77"));
}

void TestForecastClass::aNewForecastForgetsValuesOfTheLastOne()
{
    ForecastClass forecast;
    forecast.setCity(QStringLiteral("c"), QStringLiteral("9"));
    // A full document leaves relwetMax non-zero. The second document has no value for it, so a
    // reset to 0 proves each parse starts from an empty record, apart from the city id.
    QVERIFY(forecast.parse(ForecastDocument().bytes()));
    QVERIFY(forecast.forecast().relwetMax != 0);
    QVERIFY(forecast.parse(wrap("<MMWEATHER><REPORT><TOWN><FORECAST tod=\"2\">" + kForecastChildren +
                                "</FORECAST></TOWN></REPORT></MMWEATHER>")));
    QCOMPARE(forecast.forecast().relwetMax, 0);
    QCOMPARE(forecast.forecast().precipitation, 5);
    QCOMPARE(forecast.forecast().temperatureMax, 14);
    QCOMPARE(forecast.forecast().cityId, QStringLiteral("9"));
}

void TestForecastClass::ownerNameStaysWhenTheTownHasNone()
{
    ForecastClass forecast;
    forecast.setCity(QStringLiteral("Harbour"), QStringLiteral("5"));
    QVERIFY(forecast.parse(wrap("<MMWEATHER><REPORT><TOWN><FORECAST tod=\"2\">" + kForecastChildren +
                                "</FORECAST></TOWN></REPORT></MMWEATHER>")));
    // TOWN has no attributes here, so the name given to setCity is kept instead of being replaced
    // by an empty one.
    QCOMPARE(forecast.forecast().name, QStringLiteral("Harbour"));
}

QTEST_GUILESS_MAIN(TestForecastClass)
#include "tst_forecastclass.moc"

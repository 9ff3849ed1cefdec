/*
 * Builds an informer forecast document from plain fields, as text or as encoded bytes. text()
 * wraps four forecastElement() blocks, shifts 0 to 3, in fixed MMWEATHER, REPORT and TOWN
 * elements. bytes() encodes that text in the encoding it names. Each shift moves some values so
 * the four forecasts differ: hour by 6, tod by 1 (both wrapping), temperatures by 10, cloudiness,
 * pressure max, wind max and heat max by 1, and relwet min down by 1. Shift 0 uses the fields
 * unchanged. Tests set fields and then call text() or bytes(); nothing is cached.
 */
#pragma once

// Informer answers for the tests, in the informer's format: MMWEATHER > REPORT > TOWN > FORECAST (four of them,
// six hours apart, each naming its town in sname) with PHENOMENA, PRESSURE, TEMPERATURE, WIND, RELWET and HEAT.
// Values differ from every default so that a field read from the wrong place shows.

#include <QByteArray>
#include <QString>
#include <QTextCodec>

struct ForecastDocument
{
    QString town = QStringLiteral("Riverton");
    // hour and tod are the values for the first forecast; later forecasts take them modulo 24 and
    // 4.
    int day = 13, month = 12, year = 2026, hour = 9, tod = 1, predict = 3, weekday = 7;
    int cloudiness = 1, precipitation = 10, rpower = 1, spower = 1;
    int pressureMin = 748, pressureMax = 753;
    int temperatureMin = -3, temperatureMax = 2;
    int windMin = 3, windMax = 6, windDirection = 5;
    int relwetMin = 71, relwetMax = 88;
    int heatMin = -7, heatMax = -4;

    // With the defaults, shift 2 gives hour (9+12)%24 = 21, tod (1+2)%4 = 3, temperature 22/17 and
    // cloudiness 3. Shift 3 gives hour 3 and tod 0.
    QString forecastElement(int shift) const
    {
        return QStringLiteral(
                   "      <FORECAST day=\"%1\" month=\"%2\" year=\"%3\" hour=\"%4\" tod=\"%5\" predict=\"%6\""
                   " weekday=\"%7\" sname=\"%8\">\n")
                   .arg(day)
                   .arg(month)
                   .arg(year)
                   .arg((hour + 6 * shift) % 24)
                   .arg((tod + shift) % 4)
                   .arg(predict)
                   .arg(weekday)
                   .arg(town) +
               QStringLiteral(
                   "        <PHENOMENA cloudiness=\"%1\" precipitation=\"%2\" rpower=\"%3\" spower=\"%4\"/>\n")
                   .arg(cloudiness + shift)
                   .arg(precipitation)
                   .arg(rpower)
                   .arg(spower) +
               QStringLiteral("        <PRESSURE max=\"%1\" min=\"%2\"/>\n").arg(pressureMax + shift).arg(pressureMin) +
               QStringLiteral("        <TEMPERATURE max=\"%1\" min=\"%2\"/>\n")
                   .arg(temperatureMax + 10 * shift)
                   .arg(temperatureMin + 10 * shift) +
               QStringLiteral("        <WIND min=\"%1\" max=\"%2\" direction=\"%3\"/>\n")
                   .arg(windMin)
                   .arg(windMax + shift)
                   .arg(windDirection) +
               QStringLiteral("        <RELWET max=\"%1\" min=\"%2\"/>\n").arg(relwetMax).arg(relwetMin - shift) +
               QStringLiteral("        <HEAT min=\"%1\" max=\"%2\"/>\n").arg(heatMin).arg(heatMax + shift) +
               QStringLiteral("      </FORECAST>\n");
    }

    QString text(const QString &encoding = QStringLiteral("UTF-8")) const
    {
        // The declaration names whatever encoding the caller passes, so bytes() can make it match
        // the bytes.
        QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n<MMWEATHER>\n  <REPORT type=\"frc3\">\n"
                                     "    <TOWN index=\"27612\" latitude=\"55\" longitude=\"37\">\n")
                          .arg(encoding);
        for (int shift = 0; shift < 4; ++shift)
            xml += forecastElement(shift);
        xml += QStringLiteral("    </TOWN>\n  </REPORT>\n</MMWEATHER>\n");
        return xml;
    }

    // The document encoded as it declares.
    QByteArray bytes(const QByteArray &encoding = QByteArrayLiteral("UTF-8")) const
    {
        // If Qt has no codec by that name, the bytes fall back to UTF-8 while the declaration
        // still names the requested encoding.
        QTextCodec *codec = QTextCodec::codecForName(encoding);
        const QString xml = text(QString::fromLatin1(encoding));
        return codec ? codec->fromUnicode(xml) : xml.toUtf8();
    }
};

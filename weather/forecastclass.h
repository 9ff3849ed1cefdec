#pragma once

// One short-term forecast of a city and the reader that takes it from the informer's XML answer.
// Plain data; lives in the thread of its owner (the GUI thread for the weather tile).

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QString>

class ForecastClass : public QObject
{
    Q_OBJECT

public:
    // Every number is 0 until a forecast has been read.
    struct Forecast
    {
        QString name;
        QString cityId;
        int day = 0;
        int month = 0;
        int year = 0;
        int hour = 0;
        int tod = 0;
        int predict = 0;
        int weekday = 0;
        int cloudiness = 0;
        int precipitation = 0;
        int rpower = 0;
        int spower = 0;
        int windMin = 0;
        int windMax = 0;
        int windDirection = 0;
        int pressureMax = 0;
        int pressureMin = 0;
        int heatMax = 0;
        int heatMin = 0;
        int temperatureMax = 0;
        int temperatureMin = 0;
        int relwetMax = 0;
        int relwetMin = 0;

        bool operator==(const Forecast &other) const;
        bool operator!=(const Forecast &other) const { return !(*this == other); }
    };

    explicit ForecastClass(QObject *parent = nullptr);
    ~ForecastClass() override;

    const Forecast &forecast() const { return m_forecast; }
    void setCity(const QString &name, const QString &cityId);

    // Reads the first forecast of an informer answer into this object. The bytes go to the XML reader as they
    // arrived, so the encoding the document declares is honoured. Only the path MMWEATHER > REPORT > TOWN >
    // FORECAST (each the first child element, each with children) is accepted; on any other document nothing
    // changes and false is returned.
    bool parse(const QByteArray &document);

    // The same without an object: the forecast of the document for a city, or false.
    static bool parse(const QByteArray &document, Forecast *forecast);

private:
    Forecast m_forecast;
};

Q_DECLARE_METATYPE(ForecastClass::Forecast)

#pragma once

// Fetches the forecast of one city from the weather informer over HTTP and publishes it. One request at a time,
// bounded in time and size; a new request replaces the one in flight. GUI thread.

#include "forecastclass.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class WeatherDataPrivate;

class WeatherData : public QObject
{
    Q_OBJECT

public:
    // A forecast file is a few kilobytes; anything near this is not one.
    static constexpr qint64 MaxBodyBytes = 1024 * 1024;
    static constexpr int DefaultTransferTimeout = 30000;

    explicit WeatherData(QObject *parent = nullptr);
    ~WeatherData() override;

    void setCity(const QString &name, const QString &cityId);
    QString cityName() const;
    QString cityId() const;

    // The informer's base URL: absolute http or https, without query or fragment; a missing final slash is
    // added. Anything else leaves no source configured and returns false.
    bool setBaseUrl(const QUrl &url);
    QUrl baseUrl() const;
    bool hasSource() const;

    // Whole time a request may take, from sending to the last byte; then it is aborted.
    void setTransferTimeout(int ms);
    int transferTimeout() const;

    // Issues GET <base><city id>_1.xml, aborting a request still in flight. Nothing is sent without a source or a
    // city id; returns whether a request went out.
    bool request();
    bool isBusy() const;

    ForecastClass *forecastClass() const;

    // The usable form of a base URL (see setBaseUrl), or an empty URL.
    static QUrl normalisedBaseUrl(const QUrl &url);
    // The forecast address of a city: the id becomes one path segment below the base (bytes outside
    // [A-Za-z0-9_-] percent-encoded), so it can neither leave the base path nor change the host. Empty when
    // the base is unusable or the id empty.
    static QUrl forecastUrl(const QUrl &base, const QString &cityId);

public slots:
    void handleNetworkData(QNetworkReply *networkReply);

signals:
    void WeatherUpdated(ForecastClass::Forecast forecast);
    // A request ended without a forecast; reason is for the log.
    void WeatherFailed(QString reason);

private:
    void abortCurrent(const QString &reason);
    void onDownloadProgress(qint64 received, qint64 total);

    const std::unique_ptr<WeatherDataPrivate> d;
};

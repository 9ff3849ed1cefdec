#pragma once

// The weather tile of a room page: the forecast's icon, mean temperature, details and the time of the last
// update for the city of its record, fetched while the tile is shown (at once, every 15 minutes and on the
// update button). A failed fetch keeps the last good forecast on screen with a mark. GUI thread only.

#include "abstractlocalizable.h"
#include "forecastclass.h"
#include "nbasewidget.h"

#include <QUrl>
#include <memory>

class NIconWidget;
class NLabelWidget;
class QTimer;
class WeatherControlV1;
class WeatherData;
class ExtWeatherWidgetPrivate;

class ExtWeatherWidget : public NBaseWidget, public AbstractLocalizable
{
    Q_OBJECT

public:
    static constexpr qreal TileWidth = 240;
    static constexpr qreal TileHeight = 160;
    static constexpr int RefreshInterval = 900000;

    enum class State
    {
        Idle,     // nothing fetched yet
        NoSource, // no informer address configured: nothing is ever sent
        Updating, // a request is in flight
        Updated,  // the last request brought a forecast
        Failed    // the last request failed; an earlier forecast may still be shown
    };
    Q_ENUM(State)

    explicit ExtWeatherWidget(QGraphicsItem *parent = nullptr);
    ~ExtWeatherWidget() override;

    // The informer's base URL (see WeatherData::setBaseUrl); an empty or unusable one means no source.
    void setBaseUrl(const QUrl &url);
    void setControl(const WeatherControlV1 *record);

    void retranslate() override;

    State state() const;
    bool hasForecast() const;
    // The forecast on screen (the last good one).
    ForecastClass::Forecast forecast() const;
    QString title() const;
    QString temperatureText() const;
    // As composed, with CR LF line ends; the label shows plain line feeds.
    QString detailsText() const;
    QString statusText() const;
    QString iconName() const;
    bool showRound() const;
    QColor textColor() const;
    WeatherData *weatherData() const;
    QTimer *refreshTimer() const;
    NIconWidget *updateButton() const;

    // The picture for a forecast: by precipitation, cloudiness and time of day (tod 1 and 2 are daytime).
    static QString iconFor(int precipitation, int cloudiness, int tod);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

public slots:
    void updateClick();
    void WeatherReady(ForecastClass::Forecast forecast);
    void changedLocale(QString locale);
    void onShown() override;
    void onHidden() override;

private:
    void weatherFailed(const QString &reason);
    void showForecastTexts();
    void showStatus();
    void setIcon(const QString &name);

    const std::unique_ptr<ExtWeatherWidgetPrivate> d;
};

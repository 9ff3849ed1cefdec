/*
 * Builds a weather tile from a grid of labels, a picture and an update button, and drives it
 * through a WeatherData fetcher. Every refresh goes through updateClick, whether it comes from
 * onShown, the repeating timer or the button. The fetcher answers through WeatherReady or
 * weatherFailed. The state they share is a small state value, the last good forecast and the time
 * it arrived. showForecastTexts renders the forecast, showStatus turns the state into the bottom
 * line, and retranslate reruns both when the locale changes.
 */
#include "extweatherwidget.h"

#include "controlimages.h"
#include "controlpainting.h"
#include "controltexts.h"
#include "ngridlayout.h"
#include "niconwidget.h"
#include "nimagewidget.h"
#include "nlabelwidget.h"
#include "textcatalogue.h"
#include "weathercontrolv1.h"
#include "weatherdata.h"
#include "weatherlogging.h"

#include <QTime>
#include <QTimer>

namespace {

// Resource folder that every picture name is joined to, both in setIcon and for the button image.
const QString kImagePrefix = QStringLiteral(":/resources/");
// Picture used when iconFor finds no match. It is also the tile's icon before any forecast
// arrives.
const QString kNoIcon = QStringLiteral("na.png");

// Texts of this tile that the catalogue has no id for.
enum class OwnText
{
    NoSource,
    UpdateFailed,
    FailedMark
};

// Picks the Russian text when the catalogue language starts with "ru", and the English one for
// every other language. The empty return after the switch only covers a value outside the enum.
QString ownText(OwnText which)
{
    const bool russian = ControlTexts::language().startsWith(QLatin1String("ru"));
    switch (which) {
    case OwnText::NoSource:
        return russian ? QStringLiteral("нет источника погоды") : QStringLiteral("no weather source");
    case OwnText::UpdateFailed:
        return russian ? QStringLiteral("ошибка обновления") : QStringLiteral("update failed");
    case OwnText::FailedMark:
        return russian ? QStringLiteral("ошибка") : QStringLiteral("failed");
    }
    return QString();
}

// The informer gives ranges; the tile shows their integer mean (truncated towards zero).
int mean(int a, int b)
{
    // Summing in 64 bits keeps a + b from overflowing int. The division then truncates, so mean(5,
    // -2) is 3 / 2 = 1 and mean(-3, 0) is -1.
    return int((qint64(a) + qint64(b)) / 2);
}

QFont arial(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

// Holds the child items and the display state shared by the slots. hasForecast tells whether
// forecast and updatedAt hold a real answer. detailsText keeps the CR LF form that the label is
// not given.
class ExtWeatherWidgetPrivate
{
public:
    NGridLayout *grid = nullptr;
    NLabelWidget *title = nullptr;
    NLabelWidget *temperature = nullptr;
    NLabelWidget *details = nullptr;
    NLabelWidget *status = nullptr;
    NImageWidget *icon = nullptr;
    NIconWidget *button = nullptr;
    WeatherData *weather = nullptr;
    QTimer *timer = nullptr;

    QString detailsText;
    QString iconName = kNoIcon;
    ExtWeatherWidget::State state = ExtWeatherWidget::State::Idle;
    bool hasForecast = false;
    ForecastClass::Forecast forecast;
    QTime updatedAt;
    // Passed to ControlPainting::paintPanel on every paint; setControl replaces it with the
    // record's value.
    bool showRound = true;
    // Kept so that later lookups see the colour; setControl changes it only for a non-empty, valid
    // colour from the record.
    QColor textColor = Qt::black;
};

// Creates the children and the fetcher, then wires the button and the timer to updateClick and the
// fetcher's two signals to the result slots. Nothing is fetched here; that waits for onShown. The
// retranslate call at the end applies the current language to the start state.
ExtWeatherWidget::ExtWeatherWidget(QGraphicsItem *parent)
    : NBaseWidget(parent), d(std::make_unique<ExtWeatherWidgetPrivate>())
{
    // The details block takes what the fixed rows leave: four lines of 11 px text need about 56 px.
    setMargins(6, 3, 6, 3);
    d->grid = new NGridLayout;
    setContentItem(d->grid);
    d->grid->setRowHeight(0, 18);
    d->grid->setRowHeight(1, 52);
    d->grid->setRowHeight(2, 0);
    d->grid->setRowHeight(3, 22);
    d->grid->setColumnWidth(0, 0);
    d->grid->setColumnWidth(1, 70);
    d->grid->setColumnWidth(2, 28);

    d->title = new NLabelWidget;
    d->title->setFont(arial(14, true));
    d->grid->addItem(d->title, 0, 0, 1, 3);

    d->temperature = new NLabelWidget(QStringLiteral("NA\u00b0C"));
    d->temperature->setFont(arial(48, true));
    d->grid->addItem(d->temperature, 1, 0);

    d->icon = new NImageWidget;
    d->icon->setFillMode(NImageWidget::PreserveAspectFit);
    d->icon->setSmooth(true);
    d->grid->addItem(d->icon, 1, 1, 1, 2);

    d->details = new NLabelWidget;
    d->details->setFont(arial(11, false));
    d->details->setWordWrap(true);
    d->details->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    d->grid->addItem(d->details, 2, 0, 1, 3);

    d->status = new NLabelWidget(QStringLiteral("undefined"));
    d->status->setFont(arial(11, false));
    d->status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    d->grid->addItem(d->status, 3, 0, 1, 2);

    d->button = new NIconWidget;
    d->button->setMode(NIconWidget::IconOnly);
    d->button->setImage(ControlImages::image(kImagePrefix + QStringLiteral("circle_double.png")));
    d->grid->addItem(d->button, 3, 2);

    for (NLabelWidget *label : {d->title, d->temperature, d->details, d->status})
        label->setTextColor(d->textColor);
    // Loads the fallback picture so the tile has an icon before any forecast arrives.
    setIcon(kNoIcon);

    d->weather = new WeatherData(this);
    d->timer = new QTimer(this);
    // 900000 ms, so one refresh every 15 minutes while the timer runs.
    d->timer->setInterval(RefreshInterval);
    connect(d->button, &NBaseWidget::clicked, this, &ExtWeatherWidget::updateClick);
    connect(d->timer, &QTimer::timeout, this, &ExtWeatherWidget::updateClick);
    connect(d->weather, &WeatherData::WeatherUpdated, this, &ExtWeatherWidget::WeatherReady);
    connect(d->weather, &WeatherData::WeatherFailed, this, &ExtWeatherWidget::weatherFailed);
    connect(ControlTexts::catalogue(), &TextCatalogue::changedLocale, this, &ExtWeatherWidget::changedLocale);

    setSize(QSizeF(TileWidth, TileHeight));
    retranslate();
}

ExtWeatherWidget::~ExtWeatherWidget() = default;

// The fetcher's hasSource decides the outcome, not the return value of setBaseUrl. Losing the
// source moves the tile to NoSource. Regaining it leaves NoSource for Updated when a forecast is
// already held, and for Idle otherwise. Any other state, such as Updating, stays as it is.
void ExtWeatherWidget::setBaseUrl(const QUrl &url)
{
    d->weather->setBaseUrl(url);
    if (!d->weather->hasSource()) {
        d->state = State::NoSource;
        showStatus();
    } else if (d->state == State::NoSource) {
        d->state = d->hasForecast ? State::Updated : State::Idle;
        showStatus();
    }
}

void ExtWeatherWidget::setControl(const WeatherControlV1 *record)
{
    // A null record leaves the tile untouched.
    if (!record)
        return;
    placeFromRecord(record);
    // The record's textB serves both as the city name the fetcher keeps and as the tile's title.
    // An empty id here makes every later request send nothing.
    d->weather->setCity(record->textB(), record->cityId());
    d->title->setText(record->textB());
    const QColor color(record->fontColor());
    // An empty or unparsable colour keeps the current one, which starts as black.
    if (!record->fontColor().isEmpty() && color.isValid()) {
        d->textColor = color;
        for (NLabelWidget *label : {d->title, d->temperature, d->details, d->status})
            label->setTextColor(color);
    }
    d->showRound = record->showRound();
    setSize(QSizeF(TileWidth, TileHeight));
    // Marks the tile NoSource when the fetcher still has no usable address; a tile that has a
    // source keeps its state.
    if (!d->weather->hasSource() && d->state != State::NoSource) {
        d->state = State::NoSource;
        showStatus();
    }
    update();
    // A tile added to a page already on screen starts at once; the others start when their page is shown.
    if (isVisible() && scene())
        onShown();
}

void ExtWeatherWidget::retranslate()
{
    // When acceptLanguage turns the current language down, the texts stay as they are.
    if (!acceptLanguage(ControlTexts::language()))
        return;
    // The forecast texts are rebuilt only when a forecast exists, since they are made from
    // catalogue strings of the language. The status line is rebuilt every time.
    if (d->hasForecast)
        showForecastTexts();
    showStatus();
}

ExtWeatherWidget::State ExtWeatherWidget::state() const
{
    return d->state;
}

bool ExtWeatherWidget::hasForecast() const
{
    return d->hasForecast;
}

ForecastClass::Forecast ExtWeatherWidget::forecast() const
{
    return d->forecast;
}

QString ExtWeatherWidget::title() const
{
    return d->title->text();
}

QString ExtWeatherWidget::temperatureText() const
{
    return d->temperature->text();
}

QString ExtWeatherWidget::detailsText() const
{
    return d->detailsText;
}

QString ExtWeatherWidget::statusText() const
{
    return d->status->text();
}

QString ExtWeatherWidget::iconName() const
{
    return d->iconName;
}

bool ExtWeatherWidget::showRound() const
{
    return d->showRound;
}

QColor ExtWeatherWidget::textColor() const
{
    return d->textColor;
}

WeatherData *ExtWeatherWidget::weatherData() const
{
    return d->weather;
}

QTimer *ExtWeatherWidget::refreshTimer() const
{
    return d->timer;
}

NIconWidget *ExtWeatherWidget::updateButton() const
{
    return d->button;
}

// Daytime is tod 1 or 2 only; every other tod, including 0 from a missing attribute, picks the
// night picture. Codes 4 and 5 select rain, 6 and 7 snow, 8 thunder, and 10 the sun, moon and
// cloud pictures. Cloudiness below 2 gives the sun or moon variant. For example, iconFor(10, 1, 3)
// is "moon.png" and iconFor(4, 2, 1) is "raind.png". Any other precipitation falls back to the na
// picture.
QString ExtWeatherWidget::iconFor(int precipitation, int cloudiness, int tod)
{
    const bool day = tod == 1 || tod == 2;
    switch (precipitation) {
    case 4:
    case 5:
        if (cloudiness <= 1)
            return day ? QStringLiteral("sun_rain.png") : QStringLiteral("moon_rain.png");
        return QStringLiteral("raind.png");
    case 6:
    case 7:
        if (cloudiness <= 1)
            return day ? QStringLiteral("sun_snow.png") : QStringLiteral("moon_snow.png");
        return QStringLiteral("snow.png");
    case 8:
        if (cloudiness < 2)
            return day ? QStringLiteral("sun_thunder.png") : QStringLiteral("moon_thunder.png");
        return QStringLiteral("thunder.png");
    case 10:
        if (cloudiness < 2)
            return day ? QStringLiteral("sun.png") : QStringLiteral("moon.png");
        return day ? QStringLiteral("sun_clouds.png") : QStringLiteral("moon_cloud.png");
    default:
        return kNoIcon;
    }
}

void ExtWeatherWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    NBaseWidget::paint(painter, option, widget);
    // Draws the tile's panel after the base class has painted, passing no image and the record's
    // showRound flag.
    ControlPainting::paintPanel(painter, size(), QImage(), d->showRound);
}

void ExtWeatherWidget::updateClick()
{
    // No source gives NoSource, and a request that went out gives Updating. A request refused for
    // any other reason leaves the state as it was, so Updated or Failed still shows. The status
    // line is rewritten in every case.
    if (!d->weather->hasSource()) {
        d->state = State::NoSource;
    } else if (d->weather->request()) {
        d->state = State::Updating;
    }
    // Without a city id nothing is sent and the tile keeps what it shows.
    showStatus();
}

void ExtWeatherWidget::WeatherReady(ForecastClass::Forecast forecast)
{
    // Stores the forecast and stamps the local clock time, which showStatus prints as hh:mm. The
    // forecast texts are redrawn before the status so both match.
    d->forecast = forecast;
    d->hasForecast = true;
    d->updatedAt = QTime::currentTime();
    d->state = State::Updated;
    showForecastTexts();
    showStatus();
}

void ExtWeatherWidget::changedLocale(QString locale)
{
    // retranslate reads the new language from ControlTexts itself, so the argument is not needed.
    Q_UNUSED(locale)
    retranslate();
}

void ExtWeatherWidget::onShown()
{
    NBaseWidget::onShown();
    // Showing may be reported more than once (the tile and then its page); one refresh per showing.
    if (d->timer->isActive())
        return;
    // Refreshes once right away, then starts the timer, so the next automatic refresh comes a full
    // RefreshInterval later.
    updateClick();
    d->timer->start();
}

void ExtWeatherWidget::onHidden()
{
    NBaseWidget::onHidden();
    // Stopping the timer makes the next onShown refresh at once, because onShown only skips while
    // the timer is active.
    d->timer->stop();
}

void ExtWeatherWidget::weatherFailed(const QString &reason)
{
    qCDebug(lcWeather) << "tile" << objectName() << "keeps its last forecast:" << reason;
    // Only the state changes. The forecast, hasForecast and the shown texts stay, so showStatus
    // can mark the old update time as failed.
    d->state = State::Failed;
    showStatus();
}

void ExtWeatherWidget::showForecastTexts()
{
    const ForecastClass::Forecast &f = d->forecast;
    // The icon, the temperature and the four details lines all come from the stored forecast, each
    // range shown as its mean. For example, temperatureMax 5 and temperatureMin -2 show 1 followed
    // by the catalogue's unit text.
    setIcon(iconFor(f.precipitation, f.cloudiness, f.tod));
    const QString degrees = ControlTexts::text(61187);
    d->temperature->setText(QString::number(mean(f.temperatureMax, f.temperatureMin)) + degrees);
    const QString crlf = QStringLiteral("\r\n");
    // The lines are wind, relwet as a percentage, pressure and heat, each a catalogue prefix plus
    // a mean. The CR LF joins are what detailsText() returns.
    d->detailsText =
        ControlTexts::text(61181) + QString::number(mean(f.windMin, f.windMax)) + ControlTexts::text(61182) + crlf +
        ControlTexts::text(61183) + QString::number(mean(f.relwetMin, f.relwetMax)) + QStringLiteral("%") + crlf +
        ControlTexts::text(61184) + QString::number(mean(f.pressureMin, f.pressureMax)) + ControlTexts::text(61185) +
        crlf + ControlTexts::text(61186) + QString::number(mean(f.heatMin, f.heatMax)) + degrees;
    QString shown = d->detailsText;
    shown.replace(crlf, QStringLiteral("\n"));
    d->details->setText(shown);
}

void ExtWeatherWidget::showStatus()
{
    // The update-time text exists only once a forecast has arrived. Before that, Updated cannot
    // occur, and Failed takes the no-forecast branch.
    const QString updated =
        d->hasForecast ? ControlTexts::text(61188) + d->updatedAt.toString(QStringLiteral("hh:mm")) : QString();
    switch (d->state) {
    case State::Idle:
        // Idle shows a fixed word that is not translated.
        d->status->setText(QStringLiteral("undefined"));
        break;
    case State::NoSource:
        d->status->setText(ownText(OwnText::NoSource));
        break;
    case State::Updating:
        d->status->setText(ControlTexts::text(61180));
        break;
    case State::Updated:
        d->status->setText(updated);
        break;
    case State::Failed:
        // With a forecast, the old update time stays and gains a mark; in English the result ends
        // like "14:05 (failed)". Without a forecast, only the failure text shows.
        d->status->setText(d->hasForecast
                               ? updated + QStringLiteral(" (") + ownText(OwnText::FailedMark) + QLatin1Char(')')
                               : ownText(OwnText::UpdateFailed));
        break;
    }
}

void ExtWeatherWidget::setIcon(const QString &name)
{
    // Keeps the name for iconName() and loads the picture from the resource folder. Any name is
    // passed to ControlImages as it is.
    d->iconName = name;
    d->icon->setImage(ControlImages::image(kImagePrefix + name));
}

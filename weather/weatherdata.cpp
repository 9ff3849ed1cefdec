/*
 * Fetches one city's forecast from the informer over HTTP and hands it on as a signal. request
 * builds the address with forecastUrl, sends a GET through its QNetworkAccessManager, and keeps
 * the reply as the only current one. A single-shot deadline timer and the download progress check
 * can abort that reply with a reason. handleNetworkData runs for every finished reply and ignores
 * any that is no longer current. Errors, aborts, bad status and oversized bodies become
 * WeatherFailed; otherwise the body is parsed through ForecastClass and WeatherUpdated is emitted.
 */
#include "weatherdata.h"

#include "weatherlogging.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace {

// Bytes copied literally into the segment. Bytes of 128 and above fail every range whether char is
// signed or not, so non-ASCII UTF-8 is always encoded.
bool safeByte(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Percent-encodes every other UTF-8 byte in upper-case hex, so "a b/ü" becomes "a%20b%2F%C3%BC"
// and the slash can no longer split the segment.
QByteArray pathSegment(const QString &cityId)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray segment;
    const QByteArray bytes = cityId.toUtf8();
    for (const char c : bytes) {
        if (safeByte(c)) {
            segment.append(c);
        } else {
            // The unsigned cast keeps both hex indices within 0..15.
            const auto byte = static_cast<unsigned char>(c);
            segment.append('%').append(hex[byte >> 4]).append(hex[byte & 0x0f]);
        }
    }
    return segment;
}

} // namespace

class WeatherDataPrivate
{
public:
    ForecastClass *forecast = nullptr;
    QNetworkAccessManager *manager = nullptr;
    // A QPointer goes null by itself once the reply is deleted, so isBusy never reports a reply
    // that no longer exists.
    QPointer<QNetworkReply> current;
    // Runs for the same duration as the request's own transfer timeout and is restarted for each
    // request.
    QTimer deadline;
    QUrl base;
    int transferTimeout = WeatherData::DefaultTransferTimeout;
    // Why the current reply was aborted by us; empty while it runs normally.
    QString abortReason;
};

WeatherData::WeatherData(QObject *parent) : QObject(parent), d(std::make_unique<WeatherDataPrivate>())
{
    // The registration lets Forecast travel through queued signal connections as well as direct
    // ones.
    qRegisterMetaType<ForecastClass::Forecast>("ForecastClass::Forecast");
    d->forecast = new ForecastClass(this);
    d->manager = new QNetworkAccessManager(this);
    connect(d->manager, &QNetworkAccessManager::finished, this, &WeatherData::handleNetworkData);
    d->deadline.setSingleShot(true);
    // The deadline aborts through abortCurrent, so the failure reads "timed out" instead of the
    // generic cancel text.
    connect(&d->deadline, &QTimer::timeout, this, [this] { abortCurrent(QStringLiteral("timed out")); });
}

WeatherData::~WeatherData()
{
    // Replies die with the manager; none of them may reach the slots of a half-destroyed object.
    disconnect(d->manager, nullptr, this, nullptr);
    // The pointer is cleared and the reply disconnected before abort, so nothing the reply emits
    // during the abort reaches this object.
    if (d->current) {
        QNetworkReply *reply = d->current;
        d->current = nullptr;
        reply->disconnect(this);
        reply->abort();
    }
}

void WeatherData::setCity(const QString &name, const QString &cityId)
{
    d->forecast->setCity(name, cityId);
}

QString WeatherData::cityName() const
{
    return d->forecast->forecast().name;
}

QString WeatherData::cityId() const
{
    return d->forecast->forecast().cityId;
}

bool WeatherData::setBaseUrl(const QUrl &url)
{
    // Stores the normalised form or an empty URL. The warning appears only when a non-empty
    // address was refused, so clearing the source stays quiet.
    d->base = normalisedBaseUrl(url);
    if (!url.isEmpty() && d->base.isEmpty())
        qCWarning(lcWeather) << "weather source is not an absolute http(s) address:" << url.toString();
    return !d->base.isEmpty();
}

QUrl WeatherData::baseUrl() const
{
    return d->base;
}

bool WeatherData::hasSource() const
{
    return !d->base.isEmpty();
}

void WeatherData::setTransferTimeout(int ms)
{
    // Zero or negative values become 1 ms.
    d->transferTimeout = qMax(1, ms);
}

int WeatherData::transferTimeout() const
{
    return d->transferTimeout;
}

bool WeatherData::request()
{
    const QString id = cityId();
    // Without a city id or a source, nothing is sent and a reply already in flight keeps running.
    if (id.isEmpty() || !hasSource())
        return false;
    const QUrl url = forecastUrl(d->base, id);
    if (url.isEmpty())
        return false;

    if (d->current) {
        // The answer to an older request must not land after the newer one, and a stalled request must not
        // pile up under the next.
        QNetworkReply *old = d->current;
        // Clearing d->current before the abort makes handleNetworkData treat the aborted reply as
        // stale, so it emits neither signal for it.
        d->current = nullptr;
        old->abort();
    }

    QNetworkRequest request(url);
    // A moved file on the same informer is still found; a redirect elsewhere is refused.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setMaximumRedirectsAllowed(3);
    request.setTransferTimeout(d->transferTimeout);
    // A reason left over from an earlier abort must not be attached to the new reply.
    d->abortReason.clear();
    QNetworkReply *reply = d->manager->get(request);
    d->current = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, &WeatherData::onDownloadProgress);
    // Restarting the single-shot deadline also cancels the previous request's countdown.
    d->deadline.start(d->transferTimeout);
    qCDebug(lcWeather) << "requesting" << url.toString();
    return true;
}

bool WeatherData::isBusy() const
{
    return !d->current.isNull();
}

ForecastClass *WeatherData::forecastClass() const
{
    return d->forecast;
}

QUrl WeatherData::normalisedBaseUrl(const QUrl &url)
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty() || url.hasQuery() || url.hasFragment())
        return QUrl();
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QUrl();
    QUrl base = url;
    QString path = base.path(QUrl::FullyEncoded);
    if (!path.endsWith(QLatin1Char('/'))) {
        path.append(QLatin1Char('/'));
        // Sets the encoded path back in StrictMode; the validity check below turns a rejected path
        // into an empty URL.
        base.setPath(path, QUrl::StrictMode);
    }
    return base.isValid() ? base : QUrl();
}

QUrl WeatherData::forecastUrl(const QUrl &base, const QString &cityId)
{
    const QUrl root = normalisedBaseUrl(base);
    if (root.isEmpty() || cityId.isEmpty())
        return QUrl();
    QUrl url = root;
    const QString path = root.path(QUrl::FullyEncoded) + QString::fromLatin1(pathSegment(cityId)) + "_1.xml";
    url.setPath(path, QUrl::StrictMode);
    // Belt and braces: whatever the id was, only the last segment of the path may differ from the base.
    if (!url.isValid() || url.adjusted(QUrl::RemoveFilename) != root)
        return QUrl();
    return url;
}

void WeatherData::handleNetworkData(QNetworkReply *networkReply)
{
    if (!networkReply)
        return;
    // Scheduled for deletion first, so every reply, stale or current, is freed whichever path
    // follows.
    networkReply->deleteLater();
    if (networkReply != d->current) {
        // Replaced by a newer request: neither a forecast nor a failure of its own.
        return;
    }
    // Clearing current and stopping the deadline before any emit lets a connected slot start a new
    // request from inside the signal.
    d->current = nullptr;
    d->deadline.stop();

    const int status = networkReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString failure;
    // The abort reason is checked first, because an aborted reply also carries a network error
    // whose text would hide it. Status 0, meaning no HTTP status is known, is not a failure. A
    // status such as 404 or 304 gives "HTTP status 404" or "HTTP status 304".
    if (!d->abortReason.isEmpty())
        failure = d->abortReason;
    else if (networkReply->error() != QNetworkReply::NoError)
        failure = networkReply->errorString();
    else if (status != 0 && (status < 200 || status > 299))
        failure = QStringLiteral("HTTP status %1").arg(status);
    if (!failure.isEmpty()) {
        qCWarning(lcWeather) << "forecast for" << cityId() << "not fetched:" << failure;
        emit WeatherFailed(failure);
        return;
    }

    // Reading one byte past the limit is what tells an oversized body apart from one of exactly
    // MaxBodyBytes.
    const QByteArray body = networkReply->read(MaxBodyBytes + 1);
    if (body.size() > MaxBodyBytes) {
        qCWarning(lcWeather) << "forecast for" << cityId() << "is larger than" << MaxBodyBytes << "bytes";
        emit WeatherFailed(QStringLiteral("answer too large"));
        return;
    }
    if (!d->forecast->parse(body)) {
        qCWarning(lcWeather) << "forecast for" << cityId() << "not understood (" << body.size() << "bytes )";
        // An empty body fails in parse and is reported as an empty answer instead of as a
        // malformed one.
        emit WeatherFailed(body.isEmpty() ? QStringLiteral("empty answer") : QStringLiteral("not a forecast"));
        return;
    }
    // The emitted value is the whole parsed forecast, city name and id included.
    emit WeatherUpdated(d->forecast->forecast());
}

void WeatherData::abortCurrent(const QString &reason)
{
    // Does nothing when no request is current, so a late deadline tick cannot touch a finished
    // reply.
    if (!d->current)
        return;
    d->abortReason = reason;
    // finished() follows at once and reports the reason.
    d->current->abort();
}

void WeatherData::onDownloadProgress(qint64 received, qint64 total)
{
    // Progress from a replaced reply is ignored. A total of -1, meaning the size is unknown, never
    // exceeds the limit.
    if (sender() != d->current)
        return;
    if (received > MaxBodyBytes || total > MaxBodyBytes)
        abortCurrent(QStringLiteral("answer larger than %1 bytes").arg(MaxBodyBytes));
}

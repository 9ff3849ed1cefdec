#include "mjpegdata.h"

#include "cameraurl.h"
#include "jpegdecoder.h"
#include "medialogging.h"
#include "mjpegparser.h"

#include <QAuthenticator>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

class MjpegDataPrivate
{
public:
    QNetworkAccessManager manager;
    QTimer watchdog;
    QTimer retryTimer;
    QPointer<QNetworkReply> reply;
    QString host;
    QString port;
    QString path;
    QString login;
    QString password;
    QUrl url;
    QElapsedTimer requestTime;
    QElapsedTimer lastDataTime;
    MjpegData::GrabbingState state = MjpegData::Stopped;
    bool headerPending = true;
    bool cameraDown = false;
    bool gotFrame = false;
    int authAttempts = 0;
    MjpegParser parser;
    QSize decodeSize;
    int stallTimeout = MjpegData::DefaultStallTimeout;
    int firstRetry = MjpegData::DefaultFirstRetry;
    int maxRetry = MjpegData::DefaultMaxRetry;
    int nextRetry = MjpegData::DefaultFirstRetry;
    int requests = 0;
    int decoded = 0;
    int skipped = 0;
    int dropped = 0;
    // The last two pictures: the one on the tile, and the one before it, which nobody else holds once the tile has
    // the newer one; the next frame is decoded into that (`older` indexes it).
    QImage pictures[2];
    int older = 0;
};

MjpegData::MjpegData(QObject *parent) : QObject(parent), d(new MjpegDataPrivate)
{
    d->watchdog.setInterval(d->stallTimeout);
    d->retryTimer.setSingleShot(true);
    connect(&d->watchdog, &QTimer::timeout, this, &MjpegData::update);
    connect(&d->retryTimer, &QTimer::timeout, this, &MjpegData::sendRequest);
    connect(&d->manager, &QNetworkAccessManager::authenticationRequired, this,
            &MjpegData::slotAuthenticationRequired);
}

MjpegData::~MjpegData()
{
    stop();
    disconnect(&d->watchdog, nullptr, this, nullptr);
    disconnect(&d->manager, nullptr, this, nullptr);
}

void MjpegData::setHost(const QString &host) { d->host = host; }
void MjpegData::setPort(const QString &port) { d->port = port; }
void MjpegData::setPath(const QString &path) { d->path = path; }
void MjpegData::setLogin(const QString &login) { d->login = login; }
void MjpegData::setPassword(const QString &password) { d->password = password; }
QString MjpegData::host() const { return d->host; }
QString MjpegData::port() const { return d->port; }
QString MjpegData::path() const { return d->path; }
void MjpegData::setDecodeSize(const QSize &size) { d->decodeSize = size; }
QSize MjpegData::decodeSize() const { return d->decodeSize; }

void MjpegData::setStallTimeout(int ms)
{
    d->stallTimeout = qMax(50, ms);
    d->watchdog.setInterval(d->stallTimeout);
}

void MjpegData::setRetryDelays(int firstMs, int maxMs)
{
    d->firstRetry = qMax(10, firstMs);
    d->maxRetry = qMax(d->firstRetry, maxMs);
    d->nextRetry = d->firstRetry;
}

MjpegData::GrabbingState MjpegData::state() const { return d->state; }
QUrl MjpegData::url() const { return d->url; }
bool MjpegData::isCameraDown() const { return d->cameraDown; }
int MjpegData::requestCount() const { return d->requests; }
int MjpegData::decodedFrames() const { return d->decoded; }
int MjpegData::skippedFrames() const { return d->skipped; }
int MjpegData::droppedFrames() const { return d->dropped; }
int MjpegData::retryRemaining() const { return d->retryTimer.isActive() ? d->retryTimer.remainingTime() : -1; }

qint64 MjpegData::bufferedBytes() const
{
    return d->parser.bufferedBytes() + (d->reply ? d->reply->bytesAvailable() : 0);
}

void MjpegData::setState(GrabbingState state)
{
    if (d->state == state)
        return;
    d->state = state;
    emit stateChanged(state);
}

void MjpegData::setCameraDown(bool down)
{
    if (d->cameraDown == down)
        return;
    d->cameraDown = down;
    emit cameraDownChanged(down);
}

void MjpegData::start()
{
    if (d->state == Grabbing || d->host.isEmpty() || d->path.isEmpty())
        return;
    const QUrl url = CameraUrl::build(d->host, d->port, d->path);
    if (!url.isValid()) {
        qCWarning(lcMedia) << "MJPEG camera address is not valid:" << CameraUrl::forLog(url);
        return;
    }
    d->url = url;
    d->nextRetry = d->firstRetry;
    setState(Grabbing);
    sendRequest();
}

void MjpegData::stop()
{
    d->retryTimer.stop();
    if (d->state != Grabbing)
        return;
    d->watchdog.stop();
    setState(Stopped);
    d->pictures[0] = d->pictures[1] = QImage();
    // The reply is forgotten before it is aborted, so nothing it still delivers (finished, error, a last
    // readyRead) can reach this object or schedule a retry.
    dropReply();
    setCameraDown(false);
}

void MjpegData::dropReply()
{
    QNetworkReply *reply = d->reply;
    d->reply = nullptr;
    d->parser.reset();
    if (!reply)
        return;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void MjpegData::sendRequest()
{
    if (d->state != Grabbing)
        return;
    dropReply();
    d->requestTime.start();
    d->lastDataTime.start();
    d->watchdog.start(d->stallTimeout);
    d->headerPending = true;
    d->gotFrame = false;
    d->authAttempts = 0;
    d->parser.setDelimiter(QByteArray());

    QNetworkRequest request(d->url);
    // A camera stream must not be served from or stored in a cache, and never follows redirects elsewhere.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    ++d->requests;
    QNetworkReply *reply = d->manager.get(request);
    d->reply = reply;
    connect(reply, &QNetworkReply::errorOccurred, this, &MjpegData::replyDownloadError);
    connect(reply, &QNetworkReply::readyRead, this, &MjpegData::replyDataAvailable);
    connect(reply, &QNetworkReply::finished, this, &MjpegData::replyFinished);
    connect(reply, &QObject::destroyed, this, &MjpegData::replyDestroyed);
    qCDebug(lcMedia) << "MJPEG request" << d->requests << CameraUrl::forLog(d->url);
}

void MjpegData::slotAuthenticationRequired(QNetworkReply *reply, QAuthenticator *auth)
{
    // One answer per request: a second challenge means the stored credentials are wrong, and repeating them would
    // loop. Leaving the authenticator empty ends the reply with an authentication error.
    if (reply != d->reply || d->login.isEmpty() || ++d->authAttempts > 1)
        return;
    auth->setUser(d->login);
    auth->setPassword(d->password);
}

void MjpegData::replyDownloadError(QNetworkReply::NetworkError error)
{
    if (sender() != d->reply || !d->reply)
        return;
    qCDebug(lcMedia) << "MJPEG camera error" << error << CameraUrl::forLog(d->url);
    setCameraDown(true);
    emit errorHappend();
}

void MjpegData::replyDataAvailable()
{
    QNetworkReply *reply = d->reply;
    if (sender() != reply || !reply)
        return;
    d->lastDataTime.start();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        // An error page (401, 404, 503 ...): its body is not the stream; the reply's end retries.
        reply->readAll();
        return;
    }

    if (d->headerPending) {
        d->headerPending = false;
        const QByteArray delimiter = MjpegParser::boundaryFromContentType(reply->rawHeader("Content-Type"));
        if (delimiter.isEmpty()) {
            qCWarning(lcMedia) << "MJPEG camera answered" << reply->rawHeader("Content-Type").left(100)
                               << "instead of a multipart stream:" << CameraUrl::forLog(d->url);
            d->watchdog.stop();
            setState(Stopped);
            dropReply();
            setCameraDown(true);
            emit finishGrabing();
            return;
        }
        d->parser.setDelimiter(delimiter);
    }

    const QList<QByteArray> frames = d->parser.feed(reply->readAll());
    if (frames.isEmpty())
        return;
    // Newest frame wins: when the panel fell behind, older complete frames are not worth decoding.
    d->skipped += frames.size() - 1;
    const QImage image = decode(frames.last());
    if (image.isNull()) {
        // A damaged frame is dropped: the tile keeps the previous picture rather than going blank for a frame.
        ++d->dropped;
        return;
    }
    ++d->decoded;
    d->gotFrame = true;
    d->nextRetry = d->firstRetry;
    setCameraDown(false);
    emit newImageGrabbed(image);
}

QImage MjpegData::decode(const QByteArray &frame)
{
    const bool isJpeg = frame.startsWith("\xff\xd8");
    QSize box;
    if (d->decodeSize.isValid() && !d->decodeSize.isEmpty())
        box = d->decodeSize;
    if (isJpeg) {
        JpegDecoder::Result result = JpegDecoder::Decoded;
        const QImage image = JpegDecoder::decode(frame, box, &result, &d->pictures[d->older]);
        if (result != JpegDecoder::Unsupported) {
            if (image.isNull()) {
                qCDebug(lcMedia) << "MJPEG frame of" << frame.size() << "bytes dropped:" << result;
            } else {
                d->pictures[d->older] = image;
                d->older ^= 1;
            }
            return image;
        }
    }
    // Other image formats (the camera's choice), and JPEG colour spaces the decoder above does not convert (CMYK),
    // through Qt's image readers: rare, so at full size.
    QByteArray bytes = frame;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.width() > JpegDecoder::MaxSide || size.height() > JpegDecoder::MaxSide)
        return QImage();
    QImage image = reader.read();
    // Grey-scale pictures decode to Indexed8 or Grayscale8, which the painter would convert on every paint.
    if (!image.isNull() && image.format() != QImage::Format_RGB32
        && image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_RGB32);
    return image;
}

void MjpegData::replyFinished()
{
    QNetworkReply *reply = d->reply;
    if (sender() != reply || !reply)
        return;
    d->watchdog.stop();
    const bool down = !d->gotFrame || reply->error() != QNetworkReply::NoError;
    dropReply();
    if (down)
        setCameraDown(true);
    emit finishGrabing();
    scheduleRetry();
}

void MjpegData::replyDestroyed()
{
    // The reply is forgotten (dropReply) before it goes; a destroyed reply that is still current was deleted by
    // someone else and is retried like a lost one.
    if (d->reply || d->state != Grabbing || d->retryTimer.isActive())
        return;
    scheduleRetry();
}

void MjpegData::scheduleRetry()
{
    if (d->state != Grabbing)
        return;
    const int delay = d->nextRetry;
    d->nextRetry = qMin(d->maxRetry, d->nextRetry * 2);
    qCDebug(lcMedia) << "MJPEG camera retried in" << delay << "ms:" << CameraUrl::forLog(d->url);
    d->retryTimer.start(delay);
}

void MjpegData::update()
{
    if (d->lastDataTime.isValid() && d->lastDataTime.elapsed() < d->stallTimeout)
        return;
    if (!d->reply)
        return;
    qCDebug(lcMedia) << "MJPEG camera stalled:" << CameraUrl::forLog(d->url);
    // Aborting makes the reply finish (with OperationCanceledError); replyFinished schedules the retry.
    d->watchdog.stop();
    setCameraDown(true);
    d->reply->abort();
}

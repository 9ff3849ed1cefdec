#pragma once

// Grabs a camera's Motion JPEG stream over HTTP (multipart/x-mixed-replace), cuts it into frames and decodes the
// newest one at the size it is drawn. Retries with back-off while started. GUI thread.

#include <QImage>
#include <QNetworkReply>
#include <QObject>
#include <QSize>
#include <QUrl>

#include <memory>

class QAuthenticator;
class MjpegDataPrivate;

class MjpegData : public QObject
{
    Q_OBJECT

public:
    enum GrabbingState
    {
        Stopped = 0,
        Grabbing = 1
    };
    Q_ENUM(GrabbingState)

    // Without data for this long a stream counts as stalled and is dropped (and retried).
    static constexpr int DefaultStallTimeout = 10000;
    // A camera that is down is asked again after 1 s, then after twice the previous pause, at most every 10 s.
    static constexpr int DefaultFirstRetry = 1000;
    static constexpr int DefaultMaxRetry = 10000;

    explicit MjpegData(QObject *parent = nullptr);
    ~MjpegData() override;

    void setHost(const QString &host);
    void setPort(const QString &port);
    void setPath(const QString &path);
    void setLogin(const QString &login);
    void setPassword(const QString &password);
    QString host() const;
    QString port() const;
    QString path() const;

    // The largest size a frame is drawn at, in device pixels. JPEG frames are decoded at the smallest of the
    // decoder's own fast scales (1/1, 1/2, 1/4, 1/8) that still covers it (JpegDecoder); empty decodes at full size.
    void setDecodeSize(const QSize &size);
    QSize decodeSize() const;

    void setStallTimeout(int ms);
    void setRetryDelays(int firstMs, int maxMs);

    GrabbingState state() const;
    // The stream's address (without credentials); empty until start() found a valid one.
    QUrl url() const;
    // True from a failed, refused or stalled request until the next frame arrives.
    bool isCameraDown() const;
    // Requests sent since construction (first attempts and retries).
    int requestCount() const;
    // Frames decoded, complete frames skipped because a newer one arrived in the same read, and frames dropped
    // because they did not decode (damaged, cut short, too large, no image).
    int decodedFrames() const;
    int skippedFrames() const;
    int droppedFrames() const;
    // Milliseconds until the pending retry, or -1 when none is pending.
    int retryRemaining() const;
    // Stream bytes received and not yet cut into frames: about one frame at most when the panel keeps up.
    qint64 bufferedBytes() const;

public slots:
    void start();
    void stop();

    void slotAuthenticationRequired(QNetworkReply *reply, QAuthenticator *auth);
    void sendRequest();
    void replyDownloadError(QNetworkReply::NetworkError error);
    void replyDataAvailable();
    void replyFinished();
    void replyDestroyed();
    void update();

signals:
    void newImageGrabbed(QImage img);
    void errorHappend();
    void finishGrabing();
    void stateChanged(MjpegData::GrabbingState newState);
    void cameraDownChanged(bool down);

private:
    void setState(GrabbingState state);
    void setCameraDown(bool down);
    void dropReply();
    void scheduleRetry();
    QImage decode(const QByteArray &frame);

    const std::unique_ptr<MjpegDataPrivate> d;
};

#pragma once

// Plays a camera's RTSP/RTMP stream with FFmpeg on a worker thread of its own, and hands the newest decoded picture
// to the GUI thread. Every wait of the worker can be interrupted, so stop() returns promptly whatever the camera
// does. Created and driven from the GUI thread; its signals arrive there.

#include "ffframe.h"

#include <QObject>
#include <QSize>
#include <QUrl>

#include <memory>

class FFPlayerPrivate;

class FFPlayer : public QObject
{
    Q_OBJECT

public:
    enum State
    {
        Closed = 0,
        Playing = 1,
        Opened = 2
    };
    Q_ENUM(State)

    static constexpr int DefaultOpenTimeout = 15000;
    static constexpr int DefaultReadTimeout = 10000;
    static constexpr int DefaultFirstRetry = 1000;
    static constexpr int DefaultMaxRetry = 10000;

    explicit FFPlayer(QObject *parent = nullptr);
    ~FFPlayer() override;

    // Starts the worker unless one is running.
    void open(const QUrl &url);
    void play();
    // Ends the worker: interrupts FFmpeg and any pause, then waits for the thread at most 90 ms. A worker that
    // FFmpeg has not yet let go of is left to end by itself; it delivers nothing any more.
    void stop();
    void setReconnect(bool reconnect);
    bool reconnect() const;

    State state() const;
    bool isRunning() const;
    bool isCameraDown() const;
    // Worker threads alive in the process, of every player.
    static int liveWorkers();
    // Decoded pictures waiting for the GUI thread: never more than one.
    int pendingFrames() const;
    // Pictures decoded and those replaced by a newer one before the GUI thread took them.
    int decodedFrames() const;
    int replacedFrames() const;

    // Thread-safe: pictures are scaled to fit this size while they are converted.
    void setOutputBound(const QSize &bound);
    void setOpenTimeout(int ms);
    void setReadTimeout(int ms);
    void setRetryDelays(int firstMs, int maxMs);

signals:
    void updateVideoFrame(FFVideoFramePtr frame);
    void contentDidOpened();
    void contentDidClosed();
    void cameraDownChanged(bool down);

private:
    friend class FFPlayerPrivate;
    friend class PlayerSession;
    void deliverFrame();

    const std::unique_ptr<FFPlayerPrivate> d;
};

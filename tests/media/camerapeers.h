#pragma once

// Real camera peers for the media tests, all on 127.0.0.1 and bounded by `timeout`: ffmpeg's own MJPEG and RTMP
// servers, a GStreamer RTSP server and the fault camera (faultcam.py) for what real servers do not do.

#include <QProcess>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

class CameraPeer
{
public:
    CameraPeer();
    ~CameraPeer();

    // A port nobody listens on right now.
    static quint16 freePort();
    // Whether something listens on 127.0.0.1:port (read from /proc, so no connection is used up).
    static bool isListening(quint16 port);
    // Whether 127.0.0.1:port listens or holds an accepted connection (the server side of one).
    static bool isServing(quint16 port);
    // Established client connections to 127.0.0.1:port.
    static int connectionsTo(quint16 port);

    // faultcam.py with a JPEG frame of the given size; returns the port or 0.
    quint16 startFaultCam(const QSize &frameSize, int fps = 20, int seconds = 60);
    QStringList faultLog() const;
    int faultRequests(const QString &pathPart) const;

    // ffmpeg's MJPEG server (one client per run) on port; true once it listens.
    bool startFfmpegMjpeg(quint16 port, const QSize &size, int rate, int seconds, const QString &extra = QString());
    // ffmpeg as an RTMP server of H.264 on port.
    bool startFfmpegRtmp(quint16 port, const QSize &size, int rate, int seconds);
    // GStreamer RTSP server of H.264 (codec "h264") or RTP/JPEG ("jpeg") at rtsp://127.0.0.1:port/test.
    bool startRtsp(quint16 port, const QString &codec, const QSize &size, int rate, int seconds);

    void stop();
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    QString errorOutput();
    QString dir() const { return m_dir.path(); }

private:
    // True once the server listens on port, or has already taken a client there: ffmpeg's one-client servers
    // close their listening socket on the first accept, which a player that keeps retrying can win before a poll.
    bool waitListening(quint16 port, int ms);

    QProcess m_process;
    QTemporaryDir m_dir;
    QString m_log;
};

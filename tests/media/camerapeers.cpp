/*
 * Starts and watches local camera servers as child processes for the media tests, each wrapped in
 * `timeout` so a hung peer still ends. The static helpers read /proc/net/tcp instead of
 * connecting, so probing a port never uses up the single client that ffmpeg's servers accept. A
 * start method launches one peer in m_process and then waits for it, either for the port to appear
 * in the table or, for the fault camera, for the port the script prints on stdout. The fault
 * camera's frame and request log live in m_dir, and faultLog and faultRequests read that log back.
 */
#include "camerapeers.h"

#include "peerprocess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTcpServer>
#include <QTest>
#include <QThread>

namespace {

QString sourceDir()
{
    return QString::fromLocal8Bit(qgetenv("HEARTHLY_SOURCE_DIR")) + QStringLiteral("/tests/media");
}

// Lines of /proc/net/tcp: "sl local rem st ...", addresses as hex "0100007F:1F90".
QList<QStringList> tcpTable()
{
    QList<QStringList> rows;
    QFile f(QStringLiteral("/proc/net/tcp"));
    // If the table can't be opened the list stays empty, and every probe below then answers false
    // or 0.
    if (!f.open(QIODevice::ReadOnly))
        return rows;
    // Drops the header line of the table.
    f.readLine();
    while (!f.atEnd())
        rows << QString::fromLatin1(f.readLine()).simplified().split(QLatin1Char(' '));
    return rows;
}

// Takes the hex port after the colon: "0100007F:1F90" gives 0x1F90, that is 8080; a field without
// a colon gives 0.
quint16 portOf(const QString &address)
{
    return quint16(address.section(QLatin1Char(':'), 1).toUInt(nullptr, 16));
}

} // namespace

CameraPeer::CameraPeer()
{
    // stdout and stderr are kept apart so startFaultCam can parse the announced port from stdout
    // while errorOutput returns only stderr.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
}

CameraPeer::~CameraPeer()
{
    // Runs before the members are destroyed, so the peer is stopped before m_dir and the files it
    // serves or writes are removed.
    stop();
}

quint16 CameraPeer::freePort()
{
    // Listening on port 0 makes the OS pick a free loopback port; the server closes when this
    // returns, leaving the number for a peer to bind.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

bool CameraPeer::isListening(quint16 port)
{
    for (const QStringList &row : tcpTable()) {
        // Matches the local port of any row, whatever its address, in state 0A, the kernel's
        // LISTEN state.
        if (row.size() > 3 && portOf(row.at(1)) == port && row.at(3) == QLatin1String("0A"))
            return true;
    }
    return false;
}

bool CameraPeer::isServing(quint16 port)
{
    for (const QStringList &row : tcpTable()) {
        if (row.size() > 3 && portOf(row.at(1)) == port
            && (row.at(3) == QLatin1String("0A") || row.at(3) == QLatin1String("01")))
            return true;
    }
    return false;
}

int CameraPeer::connectionsTo(quint16 port)
{
    int n = 0;
    for (const QStringList &row : tcpTable()) {
        // Counts rows whose remote port is the given one in state 01, that is connected client
        // sockets pointing at the port.
        if (row.size() > 3 && portOf(row.at(2)) == port && row.at(3) == QLatin1String("01"))
            ++n;
    }
    return n;
}

bool CameraPeer::waitListening(quint16 port, int ms)
{
    QDeadlineTimer deadline(ms);
    // Polls every 20 ms and gives up as soon as the peer exits, so a server that failed to start
    // is reported without waiting out the deadline.
    while (!deadline.hasExpired()) {
        if (isServing(port))
            return true;
        if (m_process.state() == QProcess::NotRunning)
            return false;
        QThread::msleep(20);
    }
    return false;
}

quint16 CameraPeer::startFaultCam(const QSize &frameSize, int fps, int seconds)
{
    // The fault camera serves this: a blue frame with a yellow top-left quarter, saved as JPEG at
    // quality 80.
    QImage frame(frameSize, QImage::Format_RGB32);
    frame.fill(QColor(40, 90, 160));
    QPainter(&frame).fillRect(0, 0, frameSize.width() / 2, frameSize.height() / 2, Qt::yellow);
    const QString jpeg = m_dir.filePath(QStringLiteral("frame.jpg"));
    frame.save(jpeg, "JPEG", 80);
    m_log = m_dir.filePath(QStringLiteral("requests.log"));
    // `timeout` gets five seconds more than the script's own --duration, so the script normally
    // ends itself and timeout only ends a hang.
    m_process.start(QStringLiteral("timeout"),
                    {QString::number(seconds + 5), QStringLiteral("python3"), sourceDir() + "/faultcam.py",
                     QStringLiteral("--jpeg"), jpeg, QStringLiteral("--log"), m_log, QStringLiteral("--fps"),
                     QString::number(fps), QStringLiteral("--duration"), QString::number(seconds)});
    QDeadlineTimer deadline(10000);
    QByteArray out;
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
        m_process.waitForReadyRead(100);
        out += m_process.readAllStandardOutput();
        const int at = out.indexOf("listening 127.0.0.1 ");
        const int nl = out.indexOf('\n', at);
        if (at >= 0 && nl > at)
            return quint16(out.mid(at + 20, nl - at - 20).trimmed().toUInt());
    }
    // Reached when the script exits or 10 s pass without the line; callers treat 0 as failure.
    return 0;
}

QStringList CameraPeer::faultLog() const
{
    QFile f(m_log);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // One entry per non-empty log line, each line one request the fault camera received.
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

int CameraPeer::faultRequests(const QString &pathPart) const
{
    int n = 0;
    for (const QString &line : faultLog())
        n += line.contains(pathPart) ? 1 : 0;
    return n;
}

bool CameraPeer::startFfmpegMjpeg(quint16 port, const QSize &size, int rate, int seconds, const QString &extra)
{
    QStringList args{QString::number(seconds), QStringLiteral("ffmpeg"), QStringLiteral("-nostdin"),
                     QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-re"),
                     QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("testsrc=size=%1x%2:rate=%3").arg(size.width()).arg(size.height()).arg(rate)};
    // Extra options are split on single spaces and placed after the input and before the output
    // format, so they act on the MJPEG output.
    if (!extra.isEmpty())
        args += extra.split(QLatin1Char(' '));
    args += {QStringLiteral("-f"), QStringLiteral("mpjpeg"), QStringLiteral("-content_type"),
             QStringLiteral("multipart/x-mixed-replace;boundary=ffmpeg"), QStringLiteral("-listen"),
             QStringLiteral("1"), QStringLiteral("http://127.0.0.1:%1/cam").arg(port)};
    // The first argument of timeout is the lifetime in seconds; "-listen 1" makes ffmpeg itself
    // the HTTP server at /cam.
    m_process.start(QStringLiteral("timeout"), args);
    return waitListening(port, 10000);
}

bool CameraPeer::startFfmpegRtmp(quint16 port, const QSize &size, int rate, int seconds)
{
    // H.264 with a keyframe every rate frames, that is once a second, so a player that joins
    // mid-stream gets a decodable picture within a second.
    m_process.start(QStringLiteral("timeout"),
                    {QString::number(seconds), QStringLiteral("ffmpeg"), QStringLiteral("-nostdin"),
                     QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-re"), QStringLiteral("-f"),
                     QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("testsrc=size=%1x%2:rate=%3").arg(size.width()).arg(size.height()).arg(rate),
                     QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                     QStringLiteral("ultrafast"), QStringLiteral("-tune"), QStringLiteral("zerolatency"),
                     QStringLiteral("-g"), QString::number(rate), QStringLiteral("-f"), QStringLiteral("flv"),
                     QStringLiteral("-listen"), QStringLiteral("1"),
                     QStringLiteral("rtmp://127.0.0.1:%1/live/s").arg(port)});
    return waitListening(port, 10000);
}

bool CameraPeer::startRtsp(quint16 port, const QString &codec, const QSize &size, int rate, int seconds)
{
    m_process.start(QStringLiteral("timeout"),
                    {QString::number(seconds), QStringLiteral("/usr/bin/python3"), sourceDir() + "/rtspcam.py",
                     QString::number(port), codec, QString::number(size.width()), QString::number(size.height()),
                     QString::number(rate)});
    // Waits up to 15 s for the Python RTSP server, against 10 s for the ffmpeg peers.
    return waitListening(port, 15000);
}

void CameraPeer::stop()
{
    PeerProcess::stop(m_process);
}

QString CameraPeer::errorOutput()
{
    // Returns the stderr gathered since the previous call; the tests put it into QVERIFY2 failure
    // messages.
    return QString::fromLocal8Bit(m_process.readAllStandardError());
}

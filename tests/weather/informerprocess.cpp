/*
 * Runs a Python HTTP server under coreutils timeout, learns its port from the "Serving HTTP on"
 * line it prints, and reads its error stream as a request log. start() builds the command line and
 * polls standard output for that line. put() and remove() change files in the temporary folder the
 * server serves. requests() and log() first pull pending output through drain(). They then scan
 * the whole stderr gathered since start, so each call sees every request so far. The destructor
 * hands the process to PeerProcess::stop.
 */
#include "informerprocess.h"

#include "peerprocess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

InformerProcess::InformerProcess(Kind kind, QObject *parent) : QObject(parent), m_kind(kind) {}

InformerProcess::~InformerProcess()
{
    PeerProcess::stop(m_process);
}

QString InformerProcess::python()
{
    // Debian's interpreter: quick to start, unlike a version-manager shim that may come first in PATH.
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                 : QStringLiteral("python3");
}

QString InformerProcess::faultScript()
{
    // The environment variable, when set, overrides the path fixed at build time.
    QString source = qEnvironmentVariable("HEARTHLY_SOURCE_DIR");
    if (source.isEmpty())
        source = QStringLiteral(HEARTHLY_SOURCE_DIR_FALLBACK);
    return source + QStringLiteral("/tests/weather/data/weatherserver.py");
}

bool InformerProcess::start(int lifetimeSeconds)
{
    if (!m_dir.isValid())
        return false;
    // timeout takes the lifetime in seconds first, so the server dies after it even if nothing
    // stops it. -u keeps Python's output unbuffered, so the port line arrives while the server
    // runs.
    QStringList args{QString::number(lifetimeSeconds), python(), QStringLiteral("-u")};
    if (m_kind == PlainHttpServer)
        args << QStringLiteral("-m") << QStringLiteral("http.server") << QStringLiteral("0") << QStringLiteral("--bind")
             << QStringLiteral("127.0.0.1") << QStringLiteral("--directory") << folder();
    else
        args << faultScript() << QStringLiteral("--port") << QStringLiteral("0") << QStringLiteral("--directory")
             << folder();
    m_process.start(QStringLiteral("timeout"), args);
    if (!m_process.waitForStarted(10000))
        return false;
    const QRegularExpression portLine(QStringLiteral("Serving HTTP on 127\\.0\\.0\\.1 port (\\d+)"));
    QDeadlineTimer deadline(20000);
    // The loop polls every 200 ms for up to 20 s. A process that exits without printing the line
    // fails at once instead of waiting out the deadline.
    while (!deadline.hasExpired()) {
        m_process.waitForReadyRead(200);
        drain();
        // The match runs over all output gathered so far, so a line split across reads still
        // matches.
        const QRegularExpressionMatch match = portLine.match(QString::fromUtf8(m_stdout));
        if (match.hasMatch()) {
            m_port = quint16(match.captured(1).toUInt());
            // A parsed port of 0 counts as failure.
            return m_port != 0;
        }
        if (m_process.state() == QProcess::NotRunning)
            return false;
    }
    return false;
}

QUrl InformerProcess::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(path));
}

bool InformerProcess::put(const QString &path, const QByteArray &body)
{
    const QString file = m_dir.filePath(path);
    // Parent folders are created, so "w/27612_1.xml" works on an empty folder.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    // A short write counts as failure, as does a failed open.
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(body) == body.size();
}

bool InformerProcess::remove(const QString &path)
{
    return QFile::remove(m_dir.filePath(path));
}

QStringList InformerProcess::requests()
{
    drain();
    QStringList paths;
    // This matches the quoted request part of http.server's access log, such as "GET /w/x.xml
    // HTTP/1.1", and keeps the path as sent.
    static const QRegularExpression line(QStringLiteral("\"GET (\\S+) HTTP/1\\.[01]\""));
    auto it = line.globalMatch(QString::fromUtf8(m_stderr));
    while (it.hasNext())
        paths << it.next().captured(1);
    return paths;
}

QString InformerProcess::log()
{
    drain();
    return QString::fromUtf8(m_stderr);
}

void InformerProcess::drain()
{
    // Both buffers only grow, which is why requests() counts from the server's start and callers
    // take differences.
    m_stdout += m_process.readAllStandardOutput();
    m_stderr += m_process.readAllStandardError();
}

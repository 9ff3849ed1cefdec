/*
 * Starts the simulator as a child process and speaks a line protocol with it. start() passes the
 * project, port 0 and a duration, then reads stdout until the first full line, which must announce
 * the listening port. command() writes one line to stdin and returns the next full stdout line;
 * reg() and writes() build on it through number(). m_output holds stdout bytes read but not yet
 * taken as a line, and start() and command() share it, so a reply that arrives together with
 * another line is kept for the next call.
 */
#include "simprocess.h"

#include "peerprocess.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QRegularExpression>

SimProcess::SimProcess(QObject *parent) : QObject(parent)
{
    // Stdout and stderr stay apart, so replies parsed from stdout never mix with diagnostics, and
    // stderr can be quoted when a start fails.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
}

SimProcess::~SimProcess()
{
    // Stopping here keeps a test that fails early from leaving the simulator running until its
    // --duration ends.
    stop();
}

QString SimProcess::program()
{
    // The environment variable wins; the compile-time directory is used only when the variable is
    // empty or unset.
    QString dir = qEnvironmentVariable("HEARTHLY_BINARY_DIR");
#ifdef HEARTHLY_BINARY_DIR
    if (dir.isEmpty())
        dir = QStringLiteral(HEARTHLY_BINARY_DIR);
#endif
    return dir + QStringLiteral("/tools/sim/hearthly-sim");
}

bool SimProcess::start(const QString &projectFolder, const QStringList &extraArguments, int durationSeconds)
{
    if (!QFileInfo(program()).isExecutable()) {
        m_error = QStringLiteral("no simulator at %1").arg(program());
        return false;
    }
    // Port 0 leaves the choice to the simulator; the port it took is read back from its first
    // output line below.
    QStringList arguments = {QStringLiteral("--project"),  projectFolder,
                             QStringLiteral("--port"),     QStringLiteral("0"),
                             QStringLiteral("--duration"), QString::number(durationSeconds)};
    arguments += extraArguments;
    m_process.start(program(), arguments);
    if (!m_process.waitForStarted(5000)) {
        m_error = m_process.errorString();
        return false;
    }
    static const QRegularExpression listening(QStringLiteral("listening 127\\.0\\.0\\.1 (\\d+)"));
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        // The wait is clamped to at least 1 ms, so a remainder of 0 or less never reaches
        // QProcess, where -1 means waiting forever.
        if (!m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        m_output += m_process.readAllStandardOutput();
        // Output can arrive in pieces, so reading goes on until a whole first line is buffered.
        const int newline = m_output.indexOf('\n');
        if (newline < 0)
            continue;
        const QRegularExpressionMatch match = listening.match(QString::fromUtf8(m_output.left(newline)));
        m_output.remove(0, newline + 1);
        // Only the first line counts: any other first line ends the wait as a failed start, with
        // stderr in the error text.
        if (!match.hasMatch())
            break;
        m_port = quint16(match.captured(1).toUInt());
        return true;
    }
    m_error = QStringLiteral("simulator did not start: %1").arg(QString::fromUtf8(m_process.readAllStandardError()));
    stop();
    return false;
}

QString SimProcess::command(const QString &line, int timeoutMs)
{
    m_process.write(line.toUtf8() + '\n');
    m_process.waitForBytesWritten(timeoutMs);
    QDeadlineTimer deadline(timeoutMs);
    // A reply already buffered by an earlier read is used without waiting.
    while (m_output.indexOf('\n') < 0 && !deadline.hasExpired()) {
        if (!m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        m_output += m_process.readAllStandardOutput();
    }
    const int newline = m_output.indexOf('\n');
    // No full line before the deadline gives an empty reply, which number() turns into -1. Partial
    // bytes stay buffered and become the front of the next reply.
    if (newline < 0)
        return QString();
    const QString reply = QString::fromUtf8(m_output.left(newline));
    m_output.remove(0, newline + 1);
    return reply;
}

int SimProcess::reg(int address)
{
    return number(QStringLiteral("get %1").arg(address), QStringLiteral("reg "));
}

int SimProcess::writes(int address)
{
    return number(QStringLiteral("writes %1").arg(address), QStringLiteral("writes "));
}

int SimProcess::number(const QString &line, const QString &replyStart)
{
    const QString reply = command(line);
    bool ok = false;
    // Example: the reply "reg 344 = 7" gives " 7" after the '=', trimmed to "7", so value 7.
    const int value = reply.section(QLatin1Char('='), 1).trimmed().toInt(&ok);
    // Both the number and the prefix must fit, so a reply to some other command, or a line that is
    // not a number, gives -1.
    return ok && reply.startsWith(replyStart) ? value : -1;
}

void SimProcess::stop()
{
    PeerProcess::stop(m_process);
}

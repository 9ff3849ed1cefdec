// Whole-process measurements of the panel on the demo house, against the controller simulator on 127.0.0.1.
//
//   bench_panel startup [runs=11]   Launch to the first painted frame and to the first painted frame of the open
//                                   project, median of the runs; baseline: the same panel with an empty data
//                                   directory (menu only), measured in the same run.
//   bench_panel idle [seconds=60]   CPU time of the running panel while nothing happens, at the demo's 500 ms
//                                   poll; baseline: the simulator it polls, over the same window.
//
// Each run gets a private home folder (documents, configuration) in a temporary directory; the panel runs with
// the offscreen platform, so it paints into memory exactly as it would onto a screen.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

// Paths of the panel program, the simulator program and the source tree, taken from preprocessor
// definitions that the build must supply.
const QString Panel = QStringLiteral(HEARTHLY_PANEL);
const QString SimulatorProgram = QStringLiteral(HEARTHLY_SIM);
const QString SourceDir = QStringLiteral(HEARTHLY_SOURCE_DIR);

// Copies a directory recursively, hidden entries included, and stops at the first failure, leaving
// a partial copy. Files that already exist at the target are kept, not overwritten. So a second
// copy onto the same place only fills in what is missing.
bool copyTree(const QString &from, const QString &to)
{
    QDir source(from);
    if (!QDir().mkpath(to))
        return false;
    // A subdirectory is copied by recursing into it. A file is copied only when nothing of that
    // name is at the target yet.
    for (const QFileInfo &entry : source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            if (!copyTree(entry.filePath(), target))
                return false;
        } else if (!QFile::exists(target) && !QFile::copy(entry.filePath(), target)) {
            return false;
        }
    }
    return true;
}

// A home folder whose documents hold the demo house (with the default control pictures), or nothing.
struct Home
{
    QTemporaryDir dir;
    QString project;

    // Builds the private home: a configuration folder, a runtime folder readable only by its owner
    // (as an XDG runtime directory is expected to be), and the documents folder. With withProject
    // false the documents folder stays empty and project stays an empty string, which gives the
    // menu-only baseline.
    bool prepare(bool withProject)
    {
        if (!dir.isValid())
            return false;
        const QString data = dir.path() + QStringLiteral("/Documents/hearthly");
        QDir().mkpath(dir.path() + QStringLiteral("/.config"));
        QDir().mkpath(dir.path() + QStringLiteral("/runtime"));
        QFile::setPermissions(dir.path() + QStringLiteral("/runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (!QDir().mkpath(data))
            return false;
        if (!withProject)
            return true;
        // The demo project is copied first and the default pictures second. Because copyTree skips
        // existing files, any picture the demo already has wins over the default of the same name.
        project = data + QStringLiteral("/house.hrp");
        return copyTree(SourceDir + QStringLiteral("/demo/house.hrp"), project) &&
               copyTree(SourceDir + QStringLiteral("/resources/img-defaults"), project + QStringLiteral("/img"));
    }

    // Needs prepare(true) first. Points the project's controller settings at the simulator by
    // rewriting config.xml in place: the port value becomes the simulator's port. Both address
    // forms become loopback; the captured "2" keeps ipaddress2 as ipaddress2. Fails if the file
    // cannot be read or if rewriting it writes no bytes.
    bool setPort(quint16 port)
    {
        QFile file(project + QStringLiteral("/config.xml"));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QString text = QString::fromUtf8(file.readAll());
        file.close();
        text.replace(QRegularExpression(QStringLiteral("<ipport value=\"\\d*\"/>")),
                     QStringLiteral("<ipport value=\"%1\"/>").arg(port));
        text.replace(QRegularExpression(QStringLiteral("<ipaddress(2?) value=\"[^\"]*\"/>")),
                     QStringLiteral("<ipaddress\\1 value=\"127.0.0.1\"/>"));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) > 0;
    }

    // HOME and the XDG variables make the panel find its documents and configuration inside the
    // temporary home. The logging rules silence all debug output and keep info messages of the
    // hearthly.app category on stderr, the stream launchOnce scans.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path() + QStringLiteral("/runtime"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false;hearthly.app.info=true"));
        return env;
    }
};

struct Simulator
{
    QProcess process;
    quint16 port = 0;

    bool start(const QString &project, int seconds)
    {
        process.start(SimulatorProgram, {QStringLiteral("--project"), project, QStringLiteral("--port"),
                                         QStringLiteral("0"), QStringLiteral("--duration"), QString::number(seconds)});
        if (!process.waitForStarted(5000))
            return false;
        QByteArray out;
        QElapsedTimer timer;
        timer.start();
        // Polls stdout in waits of up to 200 ms and stops once a full line has arrived.
        while (timer.elapsed() < 10000 && !out.contains('\n')) {
            process.waitForReadyRead(200);
            out += process.readAllStandardOutput();
        }
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("listening 127\\.0\\.0\\.1 (\\d+)")).match(QString::fromUtf8(out));
        port = m.hasMatch() ? quint16(m.captured(1).toUInt()) : 0;
        return port != 0;
    }

    // Asks the simulator to stop and kills it if it has not exited within 3 s. It then waits once
    // more, so the process has ended before the QProcess object goes away.
    ~Simulator()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(3000))
                process.kill();
            process.waitForFinished(3000);
        }
    }
};

struct Launch
{
    // Milliseconds from launch; -1 means the marker was never seen.
    qint64 firstFrameMs = -1;
    qint64 projectFrameMs = -1;
};

// Starts the panel, waits for the marker lines it writes when it paints, then asks it to quit.
Launch launchOnce(const Home &home, bool waitForProject)
{
    Launch result;
    QProcess panel;
    panel.setProcessEnvironment(home.environment());
    panel.setProcessChannelMode(QProcess::SeparateChannels);
    // The markers come on stderr; waiting on it wakes up as soon as they arrive.
    panel.setReadChannel(QProcess::StandardError);
    // The timer starts before the process is launched, so both times include process start-up.
    QElapsedTimer timer;
    timer.start();
    panel.start(Panel, QStringList());
    if (!panel.waitForStarted(10000))
        return result;
    QByteArray err;
    // Polls for at most 20 s. The whole stderr text is kept, so a marker split across two reads is
    // still found. Each time recorded is when the read holding the marker returned. The baseline
    // stops after the first frame. If the panel exits early, the missing times stay -1.
    while (timer.elapsed() < 20000) {
        panel.waitForReadyRead(50);
        err += panel.readAllStandardError();
        if (result.firstFrameMs < 0 && err.contains("first frame painted"))
            result.firstFrameMs = timer.elapsed();
        if (result.projectFrameMs < 0 && err.contains("project page painted"))
            result.projectFrameMs = timer.elapsed();
        if (result.firstFrameMs >= 0 && (!waitForProject || result.projectFrameMs >= 0))
            break;
        if (panel.state() == QProcess::NotRunning)
            break;
    }
    panel.terminate();
    if (!panel.waitForFinished(10000))
        panel.kill();
    panel.waitForFinished(5000);
    return result;
}

// Takes the list by value, so sorting leaves the caller's list alone. Odd count {4,1,9} gives 4.
// Even count {3,1,2,5} sorts to 1,2,3,5 and gives (2+3)/2 = 2.5. An empty list gives -1.
double median(QList<qint64> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    const int n = values.size();
    return n % 2 ? double(values.at(n / 2)) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2.0;
}

int startup(int runs)
{
    Home demo;
    Home empty;
    Simulator sim;
    // The simulator is given an hour so it outlives every launch of the run.
    if (!demo.prepare(true) || !empty.prepare(false) || !sim.start(demo.project, 3600) || !demo.setPort(sim.port)) {
        fprintf(stderr, "bench_panel: cannot prepare the demo project and the simulator\n");
        return 1;
    }
    QList<qint64> first, project, baseline;
    launchOnce(demo, true); // warms the file cache; not counted
    // Each demo launch is followed by a baseline launch, so slow drift in the machine affects both
    // series alike. Any run missing a marker ends the benchmark with exit code 1.
    for (int i = 0; i < runs; ++i) {
        const Launch run = launchOnce(demo, true);
        const Launch base = launchOnce(empty, false);
        if (run.firstFrameMs < 0 || run.projectFrameMs < 0 || base.firstFrameMs < 0) {
            fprintf(stderr, "bench_panel: a run did not paint (first %lld, project %lld, baseline %lld)\n",
                    run.firstFrameMs, run.projectFrameMs, base.firstFrameMs);
            return 1;
        }
        first << run.firstFrameMs;
        project << run.projectFrameMs;
        baseline << base.firstFrameMs;
    }
    const double f = median(first), p = median(project), b = median(baseline);
    printf("startup of the panel on the demo house, %d runs (median, whole process, offscreen):\n", runs);
    printf("  first painted frame            %7.1f ms\n", f);
    printf("  first frame of the open project %6.1f ms   (target < 500 ms: %s)\n", p, p < 500 ? "met" : "MISSED");
    printf("  baseline, empty data directory %7.1f ms   (menu only)\n", b);
    printf("  ratio project frame / baseline %7.2f\n", p / b);
    return 0;
}

// Returns user plus system CPU time of a process in clock ticks, or -1 if its stat file cannot be
// read.
qint64 cpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Fields after the command name (which may hold spaces) start after the last ')'.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return fields.at(11).toLongLong() + fields.at(12).toLongLong(); // utime + stime
}

int idle(int seconds)
{
    Home demo;
    Simulator sim;
    // The simulator gets 120 s beyond the measurement to cover the panel's start and the settling
    // time.
    if (!demo.prepare(true) || !sim.start(demo.project, seconds + 120) || !demo.setPort(sim.port)) {
        fprintf(stderr, "bench_panel: cannot prepare the demo project and the simulator\n");
        return 1;
    }
    QProcess panel;
    panel.setProcessEnvironment(demo.environment());
    panel.start(Panel, QStringList());
    if (!panel.waitForStarted(10000)) {
        fprintf(stderr, "bench_panel: the panel did not start\n");
        return 1;
    }
    // Settle: open the project, connect, pass the first polls.
    QThread::sleep(5);
    // Ticks per second, which converts the tick counts below to seconds.
    const long hz = sysconf(_SC_CLK_TCK);
    const qint64 panelStart = cpuTicks(panel.processId());
    const qint64 simStart = cpuTicks(sim.process.processId());
    QElapsedTimer timer;
    timer.start();
    QThread::sleep(ulong(seconds));
    const double wall = timer.elapsed() / 1000.0;
    const qint64 panelTicks = cpuTicks(panel.processId()) - panelStart;
    const qint64 simTicks = cpuTicks(sim.process.processId()) - simStart;
    // Liveness is read before terminate(), so a panel that died during the window is reported
    // instead of measured.
    const bool alive = panel.state() == QProcess::Running;
    panel.terminate();
    if (!panel.waitForFinished(10000))
        panel.kill();
    if (!alive || panelStart < 0) {
        fprintf(stderr, "bench_panel: the panel stopped during the measurement\n");
        return 1;
    }
    // CPU seconds over wall seconds, as a percentage of one core. For example, 30 ticks at 100
    // ticks/s over 60 s is 0.3 s / 60 s = 0.5 %.
    const double panelPercent = 100.0 * panelTicks / hz / wall;
    const double simPercent = 100.0 * simTicks / hz / wall;
    printf("idle CPU of the running panel on the demo house, %.0f s at a 500 ms poll:\n", wall);
    printf("  panel      %6.2f %% of one core (%lld ticks of 1/%ld s)   (target < 1 %%: %s)\n", panelPercent,
           panelTicks, hz, panelPercent < 1.0 ? "met" : "MISSED");
    printf("  simulator  %6.2f %% of one core (baseline: the peer answering the same polls)\n", simPercent);
    if (simTicks > 0)
        printf("  ratio panel / simulator %.2f\n", double(panelTicks) / simTicks);
    return 0;
}

} // namespace

// The mode is the first argument. A missing or non-numeric count reads as 0 and is raised to the
// floor: at least 1 run for startup and 5 seconds for idle. Exit codes: 0 measured, 1 setup or run
// failure, 2 usage.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    if (mode == QLatin1String("startup"))
        return startup(qMax(1, args.value(2, QStringLiteral("11")).toInt()));
    if (mode == QLatin1String("idle"))
        return idle(qMax(5, args.value(2, QStringLiteral("60")).toInt()));
    fprintf(stderr, "usage: bench_panel startup [runs=11] | bench_panel idle [seconds=60]\n");
    return 2;
}

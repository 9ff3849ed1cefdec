// Controller link benchmarks against hearthly-sim on 127.0.0.1 (started and stopped here):
//   bench_link ticktime   wall time per polling tick (header + 4 blocks of a 60-control room)
//                         against a libmodbus client doing the same five reads; ratio, target <= 1.2
//   bench_link cpu        link-thread CPU time per tick, against the reference client's CPU time
//   bench_link memory     resident memory after 1000 and after 100000 ticks with a GUI-side
//                         consumer applying every update to the room; growth, target none
//   bench_link stall      what the GUI thread waits for the link: the time setRoom/closeRoom take and the
//                         GUI event loop's worst delay, while a 200-control page polls and while the
//                         controller stalls for 5 s; baseline: the same loop with the link stopped
// Options: --ticks N (per round; default 400, or 100000 for memory), --rounds N (default 15). The two
// clients alternate round by round on the same simulator, so load from elsewhere hits both alike;
// the figure is the median of the per-round ratios.

#include "baseroomv1.h"
#include "bytecontrolv1.h"
#include "controlerdata.h"
#include "fakemodbusserver.h"
#include "simprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <modbus.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Offset = 0;
constexpr int Controls = 60;
constexpr int Blocks = 4;

double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

long residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// 60 byte controls in 4 groups far enough apart to need one read each.
void fillRoom(BaseRoomV1 *room)
{
    for (int i = 0; i < Controls; ++i) {
        const int block = i / (Controls / Blocks);
        const int reg = 400 + 300 * block + 2 * (i % (Controls / Blocks));
        ByteControlV1 *control = room->addByteCnt(QStringLiteral("c%1").arg(i), QString(), 0, 0);
        control->setByteAddress(reg * 2);
    }
}

struct Sample
{
    double wallUsPerTick = 0;
    double cpuUsPerTick = 0;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Runs f in the link thread; this thread sleeps in its event loop meanwhile (handling whatever the
// link sends it) instead of spinning, which would steal the processor from the link and the simulator.
void inLink(ControlerData *link, const std::function<void()> &f)
{
    QEventLoop loop;
    QMetaObject::invokeMethod(
        link,
        [&] {
            f();
            QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    loop.exec();
}

Sample linkTicks(ControlerData *link, int ticks)
{
    Sample s;
    inLink(link, [&] {
        link->stopMainTimer();
        QElapsedTimer clock;
        const double cpu0 = threadCpuSeconds();
        clock.start();
        for (int i = 0; i < ticks; ++i)
            link->TimerCNT();
        s.wallUsPerTick = clock.nsecsElapsed() / 1000.0 / ticks;
        s.cpuUsPerTick = (threadCpuSeconds() - cpu0) * 1e6 / ticks;
    });
    return s;
}

Sample referenceTicks(modbus_t *ctx, const QList<SubsUpdate> &blocks, int ticks)
{
    uint16_t regs[125];
    QElapsedTimer clock;
    const double cpu0 = threadCpuSeconds();
    clock.start();
    for (int i = 0; i < ticks; ++i) {
        if (modbus_read_registers(ctx, Offset, 30, regs) != 30)
            std::fprintf(stderr, "reference header read failed: %s\n", modbus_strerror(errno));
        for (const SubsUpdate &block : blocks)
            if (modbus_read_registers(ctx, block.start, block.count / 2, regs) != block.count / 2)
                std::fprintf(stderr, "reference block read failed: %s\n", modbus_strerror(errno));
    }
    Sample s;
    s.wallUsPerTick = clock.nsecsElapsed() / 1000.0 / ticks;
    s.cpuUsPerTick = (threadCpuSeconds() - cpu0) * 1e6 / ticks;
    return s;
}

int usage()
{
    QTextStream(stderr) << "usage: bench_link ticktime|cpu|memory|stall [--ticks N] [--rounds N]\n";
    return 2;
}

struct Waits
{
    std::vector<double> callUs;   // each setRoom or closeRoom call, as the GUI thread sees it
    std::vector<double> loopGapUs; // gaps between turns of the GUI event loop (a 1 ms timer)
};

// Runs the GUI thread's event loop for ms, with a 1 ms timer measuring how late each turn comes and, when link
// is given, a page set or closed every 20 ms.
Waits measureGui(ControlerData *link, const BaseRoomV1 *room, int ms)
{
    Waits w;
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    int turn = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        w.loopGapUs.push_back((now - last) / 1000.0);
        last = now;
        if (link && ++turn % 20 == 0) {
            QElapsedTimer call;
            call.start();
            if (turn % 40 == 0)
                link->closeRoom();
            else
                link->setRoom(room);
            w.callUs.push_back(call.nsecsElapsed() / 1000.0);
        }
        if (clock.elapsed() >= ms)
            loop.quit();
    });
    tick.start();
    loop.exec();
    return w;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * (v.size() - 1)))];
}

int stallBench()
{
    QTextStream out(stdout);
    out.setRealNumberNotation(QTextStream::FixedNotation);
    out.setRealNumberPrecision(3);
    FakeModbusServer server;
    if (!server.listen())
        return 1;
    // Header with the access key, so the link polls the page.
    server.setRegister(19, 6407);
    BaseRoomV1 room;
    for (int i = 0; i < 200; ++i)
        room.addByteCnt(QStringLiteral("c%1").arg(i), QString(), 0, 0)->setByteAddress(800 + 4 * i);

    ControlerData link;
    link.setIpAdressAndPort(QStringLiteral("127.0.0.1"), server.port());
    link.setIpAdress2(QStringLiteral("127.0.0.1"));
    link.SetControlerOffset(0);
    link.SetUpdateTimeout(100);

    const Waits baseline = measureGui(nullptr, nullptr, 3000);
    link.start();
    while (!link.isAuthorized())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    int updates = 0;
    QObject::connect(&link, &ControlerData::ReadyUpdateControls, [&](const QList<SubsUpdate> &, int) { ++updates; });
    link.setRoom(&room);
    const Waits polling = measureGui(&link, &room, 3000);
    const int updatesWhilePolling = updates;
    // The controller takes 5 s over each of the next requests: the link thread sits in a blocking exchange.
    for (int i = 0; i < 3; ++i)
        server.enqueue(FakeModbusServer::Action::Late, 5000);
    const Waits stalled = measureGui(&link, &room, 6000);

    out << "page of 200 live controls, " << updatesWhilePolling << " polls while measuring\n";
    const auto report = [&out](const char *what, const Waits &w, const Waits &base) {
        out << what << ": setRoom/closeRoom max " << percentile(w.callUs, 1.0) / 1000.0 << " ms (median "
            << percentile(w.callUs, 0.5) / 1000.0 << " ms); event loop gap p99 " << percentile(w.loopGapUs, 0.99) / 1000.0
            << " ms, max " << percentile(w.loopGapUs, 1.0) / 1000.0 << " ms; ratio of max gap to baseline "
            << percentile(w.loopGapUs, 1.0) / qMax(1.0, percentile(base.loopGapUs, 1.0)) << "\n";
    };
    out << "baseline (link stopped): event loop gap p99 " << percentile(baseline.loopGapUs, 0.99) / 1000.0 << " ms, max "
        << percentile(baseline.loopGapUs, 1.0) / 1000.0 << " ms\n";
    report("polling", polling, baseline);
    report("controller stalled 5 s", stalled, baseline);
    out << "target: each call and each gap beyond the baseline under 1 ms\n";
    link.stopThread(20000);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return usage();
    const QString mode = args.at(1);
    if (mode == QLatin1String("stall"))
        return stallBench();
    if (mode != QLatin1String("ticktime") && mode != QLatin1String("cpu") && mode != QLatin1String("memory"))
        return usage();
    int ticks = mode == QLatin1String("memory") ? 100000 : 400;
    int rounds = 15;
    for (int i = 2; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--ticks"))
            ticks = qMax(1, args.at(i + 1).toInt());
        else if (args.at(i) == QLatin1String("--rounds"))
            rounds = qMax(1, args.at(i + 1).toInt());
        else
            return usage();
    }

    QTemporaryDir project;
    QFile config(project.filePath(QStringLiteral("config.xml")));
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    config.write(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config version=\"2\">\n <offset value=\"0\"/>\n</config>\n");
    config.close();
    SimProcess sim;
    if (!sim.start(project.path(), {}, 3600)) {
        QTextStream(stderr) << sim.errorText() << "\n";
        return 1;
    }

    BaseRoomV1 room;
    fillRoom(&room);
    const QList<SubsUpdate> blocks = ControlerData::buildRequestList(&room, Offset);

    ControlerData link;
    link.setIpAdressAndPort(QStringLiteral("127.0.0.1"), sim.port());
    link.setIpAdress2(QStringLiteral("127.0.0.1"));
    link.SetControlerOffset(Offset);
    link.start();
    while (!link.isAuthorized())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    link.setRoom(&room);
    QList<SubsUpdate> polled;
    inLink(&link, [&] { polled = link.getRequest(); });
    QTextStream out(stdout);
    out << "room: " << Controls << " live controls in " << polled.size() << " blocks; tick = " << 1 + polled.size()
        << " exchanges\n";

    if (mode == QLatin1String("memory")) {
        int received = 0;
        QObject::connect(&link, &ControlerData::ReadyUpdateControls, &app,
                         [&](const QList<SubsUpdate> &answer, int offset) {
                             room.applyBlocks(SubsUpdate::toRegisterBlocks(answer), offset);
                             ++received;
                         });
        const int warmup = 1000;
        inLink(&link, [&] {
            link.stopMainTimer();
            for (int i = 0; i < warmup; ++i)
                link.TimerCNT();
        });
        QCoreApplication::processEvents();
        const long before = residentKb();
        // In slices, so the GUI-side consumer keeps up as it would at the real polling rate.
        const int slice = 1000;
        for (int done = 0; done < ticks; done += slice) {
            inLink(&link, [&] {
                for (int i = 0; i < slice; ++i)
                    link.TimerCNT();
            });
            if ((done + slice) % (ticks / 4 > 0 ? ticks / 4 : 1) == 0)
                out << "  after " << warmup + done + slice << " ticks: " << residentKb() << " kB\n" << Qt::flush;
        }
        QCoreApplication::processEvents();
        const long after = residentKb();
        out << "resident after " << warmup << " ticks: " << before << " kB; after " << warmup + ticks
            << " ticks: " << after << " kB; growth " << (after - before) << " kB (updates consumed: " << received
            << ")\n";
        return 0;
    }

    modbus_t *ctx = modbus_new_tcp("127.0.0.1", sim.port());
    modbus_set_slave(ctx, 0);
    if (!ctx || modbus_connect(ctx) != 0) {
        QTextStream(stderr) << "libmodbus cannot connect\n";
        return 1;
    }
    // Warm both up once, and check that both really read the controller's memory.
    sim.command(QStringLiteral("set 400 4660"));
    linkTicks(&link, 200);
    referenceTicks(ctx, blocks, 200);
    inLink(&link, [&] { polled = link.getRequest(); });
    uint16_t first = 0;
    modbus_read_registers(ctx, 400, 1, &first);
    if (polled.size() != Blocks || polled.first().data.size() != polled.first().count ||
        polled.first().data.left(2) != QByteArray::fromHex("3412") || first != 4660) {
        QTextStream(stderr) << "the two clients do not read the same memory\n";
        return 1;
    }
    std::vector<double> linkWall, refWall, linkCpu, refCpu, wallRatio, cpuRatio;
    for (int r = 0; r < rounds; ++r) {
        const Sample l = linkTicks(&link, ticks);
        const Sample m = referenceTicks(ctx, blocks, ticks);
        linkWall.push_back(l.wallUsPerTick);
        refWall.push_back(m.wallUsPerTick);
        linkCpu.push_back(l.cpuUsPerTick);
        refCpu.push_back(m.cpuUsPerTick);
        wallRatio.push_back(l.wallUsPerTick / m.wallUsPerTick);
        cpuRatio.push_back(l.cpuUsPerTick / m.cpuUsPerTick);
    }
    modbus_close(ctx);
    modbus_free(ctx);

    out.setRealNumberNotation(QTextStream::FixedNotation);
    out.setRealNumberPrecision(1);
    if (mode == QLatin1String("ticktime")) {
        const double l = median(linkWall), m = median(refWall);
        out << "tick wall time, median of " << rounds << " x " << ticks << " ticks: link " << l << " us, libmodbus "
            << m << " us, ratio ";
        out.setRealNumberPrecision(2);
        out << median(wallRatio) << " (target <= 1.20)\n";
    } else {
        const double l = median(linkCpu), m = median(refCpu);
        out << "CPU time per tick, median of " << rounds << " x " << ticks << " ticks: link thread " << l
            << " us, libmodbus client " << m << " us, ratio ";
        out.setRealNumberPrecision(2);
        out << median(cpuRatio) << "\n";
    }
    link.stopThread();
    return 0;
}

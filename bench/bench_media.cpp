// Camera tile benchmarks on 127.0.0.1; every server is started and stopped here.
//   bench_media cpu [seconds]      CPU of the MJPEG tile (decode + paint) on a 720p25 stream drawn 1:1, as a quarter
//                                  of the page, at odd sizes, in scaled windows and as a 320x240 tile; then the RTMP
//                                  H.264 tile at full size and as a quarter of the page. Each against ffmpeg decoding
//                                  the same stream to RGB over the same minute, beside it; MJPEG also against ffmpeg
//                                  measured alone first.
//   bench_media latency [seconds]  from the camera writing a frame to the panel having painted it (the frame number
//                                  is drawn into the picture as blocks and read back from what the tile shows);
//                                  p50 and p95, against the camera's own frame period; then the same for H.264
//                                  over RTMP, counted from the raw picture going into the encoder.
//   bench_media memory [seconds]   four 720p25 cameras on one page (two MJPEG, two H.264 over RTMP): resident memory
//                                  after the first minute and at the end, pictures and bytes waiting, and the
//                                  lateness of a 500 ms GUI timer against the same timer with no camera shown.
//   bench_media stop [runs]        how long FFPlayer::stop() blocks the GUI thread while the camera is silent (a
//                                  peer that accepts and never answers), while the player waits to retry a camera
//                                  that is down, and while it plays; max and p95 against the 100 ms target.
//   bench_media serve FPS          (internal) the loopback MJPEG camera the other modes watch.
// The run length defaults to BENCH_MEDIA_SECONDS or 15 s per figure (60 s and 600 s for the long versions).
// BENCH_MEDIA_TILES=<part of a tile's name> limits the MJPEG tiles of the cpu mode to those it names.

#include "avcamcontrolv1.h"
#include "camerapicture.h"
#include "cameratile.h"
#include "extavwidget.h"
#include "extmjpegwidget.h"
#include "ffplayer.h"
#include "ipcamcontrolv1.h"
#include "mjpegdata.h"
#include "nresources.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <csignal>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr int Frames = 50; // distinct numbered pictures, cycled; 2 s at 25 fps
constexpr int Bits = 6;
constexpr int Block = 80;
const QSize StreamSize(1280, 720);

qint64 monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

double processCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

long residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

int runSeconds(const QStringList &args, int index)
{
    if (args.size() > index && args.at(index).toInt() > 0)
        return args.at(index).toInt();
    const int env = qEnvironmentVariableIntValue("BENCH_MEDIA_SECONDS");
    return env > 0 ? env : 15;
}

// Runs the event loop for ms, sleeping while there is nothing to do (a processEvents loop would burn the CPU it
// is meant to measure).
void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * (v.size() - 1) + 0.5))];
}

// ---- the loopback camera (serve mode, its own process) ------------------------------------------------------

QImage numberedFrame(int number)
{
    QImage image(StreamSize, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, StreamSize.width(), StreamSize.height());
    g.setColorAt(0, QColor::fromHsv((number * 7) % 360, 200, 220));
    g.setColorAt(1, QColor::fromHsv((number * 7 + 180) % 360, 200, 120));
    p.fillRect(image.rect(), g);
    const QColor bars[] = {Qt::white, Qt::yellow, Qt::cyan, Qt::green, Qt::magenta, Qt::red, Qt::blue};
    for (int i = 0; i < 7; ++i)
        p.fillRect(i * StreamSize.width() / 7, 200, StreamSize.width() / 7, 300, bars[i]);
    p.setPen(Qt::black);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(120);
    p.setFont(font);
    p.drawText(QRect(0, 200, StreamSize.width(), 300), Qt::AlignCenter, QString::number(number));
    p.fillRect(number * 20, 560, 200, 120, Qt::black);
    // The frame number as blocks along the top: white is 1.
    p.fillRect(0, 0, Bits * Block, Block, Qt::black);
    for (int bit = 0; bit < Bits; ++bit) {
        if (number & (1 << bit))
            p.fillRect(bit * Block + 8, 8, Block - 16, Block - 16, Qt::white);
    }
    return image;
}

int readNumber(const QImage &image)
{
    if (image.isNull() || image.width() < Bits * 4)
        return -1;
    const double sx = double(image.width()) / StreamSize.width();
    const double sy = double(image.height()) / StreamSize.height();
    int number = 0;
    for (int bit = 0; bit < Bits; ++bit) {
        const QRgb px = image.pixel(int((bit * Block + Block / 2) * sx), int(Block / 2 * sy));
        if (qGray(px) > 128)
            number |= 1 << bit;
    }
    return number < Frames ? number : -1;
}

int serve(int fps)
{
    // The camera ends with the bench that started it, even when that one crashed, and after an hour at most.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    QTimer::singleShot(3600 * 1000, QCoreApplication::instance(), &QCoreApplication::quit);
    std::vector<QByteArray> parts;
    for (int i = 0; i < Frames; ++i) {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        numberedFrame(i).save(&buffer, "JPEG", 80);
        parts.push_back("--frame\r\nContent-Type: image/jpeg\r\nContent-Length: " + QByteArray::number(jpeg.size()) +
                        "\r\n\r\n" + jpeg + "\r\n");
    }
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 1;
    std::vector<QPointer<QTcpSocket>> clients;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *s = server.nextPendingConnection()) {
            s->write("HTTP/1.0 200 OK\r\nContent-Type: multipart/x-mixed-replace;boundary=frame\r\n"
                     "Cache-Control: no-cache\r\n\r\n");
            clients.push_back(s);
            QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });
    QTextStream out(stdout);
    out << "listening " << server.serverPort() << Qt::endl;
    const bool logSends = qEnvironmentVariableIsSet("BENCH_MEDIA_LOG_SENDS");
    int sequence = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const int number = sequence++ % Frames;
        const qint64 now = monotonicNs();
        for (const QPointer<QTcpSocket> &s : clients) {
            // A viewer that does not keep up is skipped, as a camera does: its socket never holds a backlog.
            if (s && s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() < 512 * 1024)
                s->write(parts[size_t(number)]);
        }
        if (logSends)
            out << "sent " << number << ' ' << now << Qt::endl;
    });
    tick.start(1000 / fps);
    return QCoreApplication::exec();
}

// ---- helpers of the measuring side ----------------------------------------------------------------------------

class Camera
{
public:
    explicit Camera(bool logSends)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (logSends)
            env.insert(QStringLiteral("BENCH_MEDIA_LOG_SENDS"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("serve"), QStringLiteral("25")});
        QElapsedTimer t;
        t.start();
        while (port == 0 && t.elapsed() < 30000 && process.state() != QProcess::NotRunning) {
            process.waitForReadyRead(200);
            while (process.canReadLine()) {
                const QByteArray line = process.readLine();
                if (line.startsWith("listening "))
                    port = quint16(line.mid(10).trimmed().toUInt());
            }
        }
    }
    ~Camera()
    {
        process.terminate();
        if (!process.waitForFinished(3000))
            process.kill();
        process.waitForFinished(1000);
    }
    // Send times by frame number, read from the camera's log.
    void collect(std::map<int, std::vector<qint64>> &sends)
    {
        while (process.canReadLine()) {
            const QList<QByteArray> f = process.readLine().trimmed().split(' ');
            if (f.size() == 3 && f.at(0) == "sent")
                sends[f.at(1).toInt()].push_back(f.at(2).toLongLong());
        }
    }
    QProcess process;
    quint16 port = 0;
};

// CPU seconds of a child process run to its end (the ffmpeg baselines), from wait4.
// A child process (an ffmpeg baseline) started now; its CPU is read when it has ended (childCpuSeconds).
pid_t spawnChild(const QStringList &argv)
{
    std::vector<QByteArray> storage;
    std::vector<char *> args;
    for (const QString &a : argv)
        storage.push_back(a.toLocal8Bit());
    for (QByteArray &a : storage)
        args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return -1;
    return pid;
}

// CPU seconds of a spawned child run to its end, from wait4 (which counts the children it waited for: ffmpeg under
// `timeout`).
double childCpuSeconds(pid_t pid)
{
    if (pid <= 0)
        return -1;
    int status = 0;
    rusage u{};
    while (wait4(pid, &status, 0, &u) < 0 && errno == EINTR) {
    }
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

double childCpuSeconds(const QStringList &argv)
{
    return childCpuSeconds(spawnChild(argv));
}

// A 4 s 720p25 H.264 clip (x264 ultrafast, zerolatency, a key frame a second) served in a loop by copying: the
// RTMP servers then cost next to nothing, and every viewer gets the same pictures.
QString encodeClip(const QTemporaryDir &dir)
{
    const QString clip = dir.filePath(QStringLiteral("clip.flv"));
    const int rc = QProcess::execute(
        QStringLiteral("timeout"),
        {QStringLiteral("120"), QStringLiteral("ffmpeg"), QStringLiteral("-nostdin"), QStringLiteral("-loglevel"),
         QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("testsrc=size=1280x720:rate=25"), QStringLiteral("-t"), QStringLiteral("4"),
         QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
         QStringLiteral("-tune"), QStringLiteral("zerolatency"), QStringLiteral("-g"), QStringLiteral("25"),
         QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), clip});
    return rc == 0 ? clip : QString();
}

quint16 freeLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// ffmpeg serving the clip over RTMP on port to one viewer, for at most `seconds`.
void startClipServer(QProcess &server, const QString &clip, quint16 port, int seconds)
{
    server.start(QStringLiteral("timeout"),
                 {QString::number(seconds), QStringLiteral("ffmpeg"), QStringLiteral("-nostdin"),
                  QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-re"),
                  QStringLiteral("-stream_loop"), QStringLiteral("-1"), QStringLiteral("-i"), clip,
                  QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-f"), QStringLiteral("flv"),
                  QStringLiteral("-listen"), QStringLiteral("1"),
                  QStringLiteral("rtmp://127.0.0.1:%1/live/s").arg(port)});
}

// SIGTERM reaches ffmpeg through `timeout`; a SIGKILL would stop only `timeout` and leave ffmpeg serving.
void stopServer(QProcess &server)
{
    server.terminate();
    if (!server.waitForFinished(3000))
        server.kill();
    server.waitForFinished(2000);
}

QStringList ffmpegDecode(const QString &input, int seconds, const QString &format = QString())
{
    QStringList argv{QStringLiteral("timeout"), QStringLiteral("-s"), QStringLiteral("INT"),
                     QString::number(seconds + 20), QStringLiteral("ffmpeg"), QStringLiteral("-nostdin"),
                     QStringLiteral("-loglevel"), QStringLiteral("error")};
    if (!format.isEmpty())
        argv << QStringLiteral("-f") << format;
    argv << QStringLiteral("-i") << input << QStringLiteral("-t") << QString::number(seconds) << QStringLiteral("-f")
         << QStringLiteral("rawvideo") << QStringLiteral("-pix_fmt") << QStringLiteral("rgb24") << QStringLiteral("-y")
         << QStringLiteral("/dev/null");
    return argv;
}

// A view that notes when each paint has finished and which frame the watched tile was showing.
class PanelView : public QGraphicsView
{
public:
    std::function<void()> painted;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QGraphicsView::paintEvent(event);
        if (painted)
            painted();
    }
};

struct Panel
{
    // A scale other than 1 is the main window fitting the scene into a smaller screen.
    explicit Panel(const QSize &size, qreal scale = 1.0)
    {
        scene.setSceneRect(0, 0, size.width(), size.height());
        scene.setItemIndexMethod(QGraphicsScene::NoIndex);
        view.setScene(&scene);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view.setTransform(QTransform::fromScale(scale, scale));
        view.setFixedSize((QSizeF(size) * scale).toSize());
        view.show();
    }
    QGraphicsScene scene;
    PanelView view;
};

IpCamControlV1 *mjpegRecord(quint16 port, const QSize &tile, double x = 0, double y = 0)
{
    static std::vector<std::unique_ptr<IpCamControlV1>> records;
    records.push_back(std::make_unique<IpCamControlV1>(QStringLiteral("cam"), QStringLiteral("Bench"), x, y));
    IpCamControlV1 *r = records.back().get();
    r->setIpaddress(QStringLiteral("127.0.0.1"));
    r->setPort(QString::number(port));
    r->setInitial(QStringLiteral("/cam"));
    r->setWidth(tile.width());
    r->setHeight(tile.height());
    return r;
}

struct TileRun
{
    double cpu = 0;
    int shown = 0;
    int scaled = 0;
    QSize decoded;
    QSize drawn;
};

// The tile's CPU over `seconds` while it shows the stream, after a short warm-up.
TileRun mjpegTileCpu(quint16 port, const QSize &tile, qreal scale, int seconds, const std::function<void()> &atStart)
{
    Panel panel(tile, scale);
    auto *widget = new ExtMjpegWidget;
    panel.scene.addItem(widget);
    widget->setControl(mjpegRecord(port, tile));
    spin(1500);
    TileRun run;
    const int before = widget->mjpegData()->decodedFrames();
    const int scaledBefore = widget->tile()->picture->scaledFrames();
    atStart();
    const double cpu0 = processCpuSeconds();
    spin(seconds * 1000);
    run.cpu = processCpuSeconds() - cpu0;
    run.shown = widget->mjpegData()->decodedFrames() - before;
    run.scaled = widget->tile()->picture->scaledFrames() - scaledBefore;
    run.decoded = widget->tile()->picture->image()->size();
    run.drawn = widget->tile()->picture->drawnRect().size();
    delete widget;
    return run;
}

int cpuMode(int seconds)
{
    QTextStream out(stdout);
    Camera camera(false);
    if (!camera.port) {
        out << "camera did not start\n";
        return 1;
    }
    const QString url = QStringLiteral("http://127.0.0.1:%1/cam").arg(camera.port);
    out << "MJPEG 1280x720 at 25 fps, " << seconds << " s per figure\n";
    out.flush();
    const double base = childCpuSeconds(ffmpegDecode(url, seconds, QStringLiteral("mpjpeg")));
    out << QStringLiteral("  ffmpeg decode to RGB:         %1 % of a core\n").arg(100 * base / seconds, 0, 'f', 1);
    out.flush();
    const struct
    {
        const char *name;
        QSize tile;
        qreal scale;
        double target;
    } tiles[] = {
        // The picture of a 1300x770 tile is 1280x720 (10 px margins, the 30 px caption row below it): drawn 1:1.
        {"tile 1300x770, 1:1", QSize(1300, 770), 1.0, 1.3},
        // A quarter of a 1024x768 page: the 480x270 picture is decoded at 4/8 (640x360), scaled once per frame.
        {"tile 500x370", QSize(500, 370), 1.0, 1.3},
        // 622x350 drawn is no power-of-two step of the stream: decoded at 4/8 (640x360), scaled once per frame.
        {"tile 660x400", QSize(660, 400), 1.0, 1.3},
        // The full-size tile in a window scaled to 0.96: 1229x691 needs the full-size decode and a scale.
        {"tile 1300x770, view 0.96", QSize(1300, 770), 0.96, 1.3},
        // The full-size tile in a window scaled to 3/4: 960x540 would be libjpeg's 6/8, which costs twice the
        // full-size decode; decoded at full size and filtered once per frame instead.
        {"tile 1300x770, view 0.75", QSize(1300, 770), 0.75, 1.3},
        // 300x169 drawn: decoded at 2/8 (320x180), smooth-scaled once per frame for the last pixels.
        {"tile 320x240", QSize(320, 240), 1.0, 0.5},
    };
    // Each tile is measured while ffmpeg decodes the same stream to RGB beside it, from the same camera and over
    // the same minute: on a shared machine the load then weighs on both sides of the ratio alike.
    out << "  each tile against ffmpeg decoding the same stream to RGB at the same time:\n";
    // BENCH_MEDIA_TILES (a part of the names above, such as "view 0.96") measures only the tiles it names.
    const QString only = qEnvironmentVariable("BENCH_MEDIA_TILES");
    for (const auto &t : tiles) {
        if (!only.isEmpty() && !QString::fromLatin1(t.name).contains(only))
            continue;
        pid_t beside = -1;
        const TileRun run = mjpegTileCpu(camera.port, t.tile, t.scale, seconds, [&] {
            beside = spawnChild(ffmpegDecode(url, seconds, QStringLiteral("mpjpeg")));
        });
        const double same = childCpuSeconds(beside);
        out << QStringLiteral("  MJPEG %1 %2 % of a core (%3 frames decoded at %4x%5, %6 scaled to %7x%8); ffmpeg"
                              " %9 %; ratio %10, against ffmpeg alone %11 (target <= %12)\n")
                   .arg(QLatin1String(t.name) + QLatin1Char(':'), -27).arg(100 * run.cpu / seconds, 0, 'f', 1)
                   .arg(run.shown).arg(run.decoded.width()).arg(run.decoded.height()).arg(run.scaled)
                   .arg(run.drawn.width()).arg(run.drawn.height()).arg(100 * same / seconds, 0, 'f', 1)
                   .arg(run.cpu / same, 0, 'f', 2).arg(run.cpu / base, 0, 'f', 2).arg(t.target);
        out.flush();
    }

    // H.264 over RTMP: ffmpeg serves one viewer per run, so the tile and its ffmpeg baseline each get a server of
    // their own, both copying the same clip.
    QTemporaryDir dir;
    const QString clip = encodeClip(dir);
    if (clip.isEmpty()) {
        out << "could not encode the H.264 clip\n";
        return 1;
    }
    out << "H.264 1280x720 at 25 fps over RTMP, tile and ffmpeg decoding the same clip at the same time\n";
    out.flush();
    for (const QSize &size : {QSize(1300, 770), QSize(500, 370)}) {
        QProcess server, baseServer;
        const quint16 port = freeLoopbackPort();
        const quint16 basePort = freeLoopbackPort();
        startClipServer(server, clip, port, seconds + 60);
        startClipServer(baseServer, clip, basePort, seconds + 60);
        QThread::msleep(1500);
        Panel panel(size);
        AVCamControlV1 record(QStringLiteral("av"), QStringLiteral("Bench"), 0, 0);
        record.setIpaddress(QStringLiteral("rtmp://127.0.0.1"));
        record.setPort(QString::number(port));
        record.setInitial(QStringLiteral("/live/s"));
        record.setWidth(size.width());
        record.setHeight(size.height());
        auto *widget = new ExtAVWidget;
        panel.scene.addItem(widget);
        widget->setControl(&record);
        spin(2500);
        const int before = widget->player()->decodedFrames();
        const int scaledBefore = widget->tile()->picture->scaledFrames();
        const pid_t beside = spawnChild(ffmpegDecode(QStringLiteral("rtmp://127.0.0.1:%1/live/s").arg(basePort), seconds));
        const double cpu0 = processCpuSeconds();
        spin(seconds * 1000);
        const double cpu = processCpuSeconds() - cpu0;
        const int frames = widget->player()->decodedFrames() - before;
        const int scaled = widget->tile()->picture->scaledFrames() - scaledBefore;
        const QSize converted = widget->tile()->picture->image()->size();
        delete widget;
        const double same = childCpuSeconds(beside);
        stopServer(server);
        stopServer(baseServer);
        out << QStringLiteral("  stream tile %1x%2: %3 % of a core (%4 frames converted to %5x%6, %7 scaled again);"
                              " ffmpeg %8 %; ratio %9 (target <= 1.3)\n")
                   .arg(size.width(), 4).arg(size.height(), -3).arg(100 * cpu / seconds, 0, 'f', 1).arg(frames)
                   .arg(converted.width()).arg(converted.height()).arg(scaled).arg(100 * same / seconds, 0, 'f', 1)
                   .arg(cpu / same, 0, 'f', 2);
        out.flush();
    }
    return 0;
}

int latencyMode(int seconds)
{
    QTextStream out(stdout);
    Camera camera(true);
    if (!camera.port) {
        out << "camera did not start\n";
        return 1;
    }
    std::map<int, std::vector<qint64>> sends;
    std::vector<double> latencies;
    Panel panel(QSize(660, 400));
    auto *widget = new ExtMjpegWidget;
    panel.scene.addItem(widget);
    int lastNumber = -1;
    std::vector<std::pair<int, qint64>> paints;
    panel.view.painted = [&] {
        const qint64 now = monotonicNs();
        const auto image = widget->tile()->picture->image();
        const int number = image ? readNumber(*image) : -1;
        if (number < 0 || number == lastNumber)
            return;
        lastNumber = number;
        paints.emplace_back(number, now);
    };
    widget->setControl(mjpegRecord(camera.port, QSize(660, 400)));
    spin(1000);
    paints.clear();
    spin(seconds * 1000);
    panel.view.painted = nullptr;
    delete widget;
    spin(300);
    camera.collect(sends);
    // Each paint against the last time its number was written before it; numbers repeat only every 2 s.
    for (const auto &paint : paints) {
        const auto it = sends.find(paint.first);
        if (it == sends.end())
            continue;
        qint64 sent = -1;
        for (qint64 t : it->second) {
            if (t <= paint.second)
                sent = std::max(sent, t);
        }
        if (sent >= 0)
            latencies.push_back((paint.second - sent) / 1e6);
    }
    out << "MJPEG 1280x720 at 25 fps shown as a 640x380 picture, " << latencies.size() << " painted frames in "
        << seconds << " s\n";
    out << QStringLiteral("  added latency, camera write to painted: p50 %1 ms, p95 %2 ms (target p95 <= 100 ms);"
                          " frame period 40 ms, p95/period %3\n")
               .arg(percentile(latencies, 0.5), 0, 'f', 1).arg(percentile(latencies, 0.95), 0, 'f', 1)
               .arg(percentile(latencies, 0.95) / 40.0, 0, 'f', 2);
    return latencies.empty() ? 1 : 0;
}

// H.264: the bench itself is the camera's sensor. It writes numbered raw pictures at 25 fps into ffmpeg, which
// encodes them (x264, zerolatency) and serves them over RTMP; the time counts from the write into ffmpeg, so the
// encoder's own delay is inside the figure.
int latencyH264(int seconds)
{
    QTextStream out(stdout);
    std::vector<QImage> pictures;
    for (int i = 0; i < Frames; ++i)
        pictures.push_back(numberedFrame(i).convertToFormat(QImage::Format_RGB888));
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    QProcess encoder;
    encoder.start(QStringLiteral("timeout"),
                  {QString::number(seconds + 60), QStringLiteral("ffmpeg"), QStringLiteral("-loglevel"),
                   QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("rawvideo"),
                   QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"), QStringLiteral("-s"),
                   QStringLiteral("%1x%2").arg(StreamSize.width()).arg(StreamSize.height()),
                   QStringLiteral("-framerate"), QStringLiteral("25"), QStringLiteral("-i"), QStringLiteral("-"),
                   QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                   QStringLiteral("ultrafast"), QStringLiteral("-tune"), QStringLiteral("zerolatency"),
                   QStringLiteral("-g"), QStringLiteral("25"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                   QStringLiteral("-flush_packets"), QStringLiteral("1"), QStringLiteral("-f"), QStringLiteral("flv"),
                   QStringLiteral("-listen"), QStringLiteral("1"),
                   QStringLiteral("rtmp://127.0.0.1:%1/live/s").arg(port)});
    if (!encoder.waitForStarted(5000)) {
        out << "ffmpeg did not start\n";
        return 1;
    }
    std::map<int, std::vector<qint64>> sends;
    int sequence = 0;
    QTimer sensor;
    sensor.setTimerType(Qt::PreciseTimer);
    QObject::connect(&sensor, &QTimer::timeout, [&] {
        // While ffmpeg waits for its viewer the pipe is not drained; pictures are not piled up meanwhile.
        if (encoder.bytesToWrite() > 4 * 1280 * 720 * 3)
            return;
        const int number = sequence++ % Frames;
        const QImage &picture = pictures[size_t(number)];
        sends[number].push_back(monotonicNs());
        encoder.write(reinterpret_cast<const char *>(picture.constBits()), picture.sizeInBytes());
    });
    sensor.start(40);
    spin(1500);

    Panel panel(QSize(660, 400));
    AVCamControlV1 record(QStringLiteral("av"), QStringLiteral("Bench"), 0, 0);
    record.setIpaddress(QStringLiteral("rtmp://127.0.0.1"));
    record.setPort(QString::number(port));
    record.setInitial(QStringLiteral("/live/s"));
    record.setWidth(660);
    record.setHeight(400);
    auto *widget = new ExtAVWidget;
    panel.scene.addItem(widget);
    int lastNumber = -1;
    std::vector<std::pair<int, qint64>> paints;
    panel.view.painted = [&] {
        const qint64 now = monotonicNs();
        const auto image = widget->tile()->picture->image();
        const int number = image ? readNumber(*image) : -1;
        if (number < 0 || number == lastNumber)
            return;
        lastNumber = number;
        paints.emplace_back(number, now);
    };
    widget->setControl(&record);
    spin(4000); // connection, first key frame, and the backlog written while ffmpeg waited for us
    paints.clear();
    spin(seconds * 1000);
    panel.view.painted = nullptr;
    delete widget;
    sensor.stop();
    encoder.closeWriteChannel();
    encoder.terminate();
    encoder.waitForFinished(3000);

    std::vector<double> latencies;
    for (const auto &paint : paints) {
        const auto it = sends.find(paint.first);
        if (it == sends.end())
            continue;
        qint64 sent = -1;
        for (qint64 t : it->second) {
            if (t <= paint.second)
                sent = std::max(sent, t);
        }
        if (sent >= 0)
            latencies.push_back((paint.second - sent) / 1e6);
    }
    out << "H.264 1280x720 at 25 fps over RTMP (x264 ultrafast zerolatency) shown as a 640x380 picture, "
        << latencies.size() << " painted frames in " << seconds << " s\n";
    out << QStringLiteral("  latency, raw picture into the encoder to painted: p50 %1 ms, p95 %2 ms (target p95 <= 300"
                          " ms); frame period 40 ms, p95/period %3\n")
               .arg(percentile(latencies, 0.5), 0, 'f', 1).arg(percentile(latencies, 0.95), 0, 'f', 1)
               .arg(percentile(latencies, 0.95) / 40.0, 0, 'f', 2);
    return latencies.empty() ? 1 : 0;
}

// Lateness of a 500 ms timer over `ms`: p95 in ms.
double guiTickLateness(int ms)
{
    std::vector<double> late;
    QElapsedTimer clock;
    clock.start();
    qint64 expected = 500;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        late.push_back(double(clock.elapsed() - expected));
        expected += 500;
    });
    tick.start(500);
    spin(ms);
    return percentile(late, 0.95);
}

// Four cameras on one 1024x768 page for `seconds`: two MJPEG tiles on the bench's own camera and two H.264 tiles on
// ffmpeg RTMP servers copying the clip, so the servers cost next to nothing and the figures are the panel's.
int memoryMode(int seconds)
{
    QTextStream out(stdout);
    Camera camera(false);
    if (!camera.port) {
        out << "camera did not start\n";
        return 1;
    }
    QTemporaryDir dir;
    const QString clip = encodeClip(dir);
    if (clip.isEmpty()) {
        out << "could not encode the H.264 clip\n";
        return 1;
    }
    std::vector<std::unique_ptr<QProcess>> servers;
    std::vector<quint16> rtmpPorts;
    for (int i = 0; i < 2; ++i) {
        rtmpPorts.push_back(freeLoopbackPort());
        servers.push_back(std::make_unique<QProcess>());
        startClipServer(*servers.back(), clip, rtmpPorts.back(), seconds + 180);
    }

    const int warm = std::min(60, std::max(2, seconds / 4));
    out << "four cameras on a 1024x768 page for " << seconds << " s: two MJPEG 1280x720 25 fps, two H.264 1280x720"
        << " 25 fps over RTMP; each tile 500x370. GUI timer baseline first, " << warm << " s with no camera.\n";
    out.flush();
    const double idleLate = guiTickLateness(warm * 1000);

    Panel panel(QSize(1024, 768));
    auto *page = new NGraphicsWidget;
    page->setSize(QSizeF(1024, 768));
    panel.scene.addItem(page);
    QList<ExtMjpegWidget *> mjpegTiles;
    QList<ExtAVWidget *> streamTiles;
    std::vector<std::unique_ptr<AVCamControlV1>> avRecords;
    for (int i = 0; i < 4; ++i) {
        const double x = (i % 2) * 50.0;
        const double y = (i / 2) * 50.0;
        if (i % 2 == 0) {
            auto *w = new ExtMjpegWidget(page);
            w->setControl(mjpegRecord(camera.port, QSize(500, 370), x, y));
            mjpegTiles << w;
        } else {
            avRecords.push_back(std::make_unique<AVCamControlV1>(QStringLiteral("av%1").arg(i),
                                                                 QStringLiteral("Bench"), x, y));
            AVCamControlV1 *r = avRecords.back().get();
            r->setIpaddress(QStringLiteral("rtmp://127.0.0.1"));
            r->setPort(QString::number(rtmpPorts[size_t(i / 2)]));
            r->setInitial(QStringLiteral("/live/s"));
            r->setWidth(500);
            r->setHeight(370);
            auto *w = new ExtAVWidget(page);
            w->setControl(r);
            streamTiles << w;
        }
    }

    // Sampled once a second: resident memory, pictures waiting for the GUI thread, stream bytes not yet cut.
    std::vector<long> rss;
    int maxPending = 0;
    qint64 maxBuffered = 0;
    int samples = 0;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        rss.push_back(residentKb());
        for (ExtAVWidget *w : streamTiles)
            maxPending = std::max(maxPending, w->player()->pendingFrames());
        for (ExtMjpegWidget *w : mjpegTiles)
            maxBuffered = std::max(maxBuffered, w->mjpegData()->bufferedBytes());
        ++samples;
    });
    sampler.start(1000);
    spin(warm * 1000);
    const long early = residentKb();
    const size_t earlySample = rss.size();
    const double cpu0 = processCpuSeconds();
    const double busyLate = guiTickLateness((seconds - warm) * 1000);
    const double cpu = processCpuSeconds() - cpu0;
    sampler.stop();
    const long late = residentKb();
    const long highest = rss.size() > earlySample ? *std::max_element(rss.begin() + long(earlySample), rss.end()) : late;
    int decoded = 0, skipped = 0, streamDecoded = 0, replaced = 0;
    for (ExtMjpegWidget *w : mjpegTiles) {
        decoded += w->mjpegData()->decodedFrames();
        skipped += w->mjpegData()->skippedFrames();
    }
    for (ExtAVWidget *w : streamTiles) {
        streamDecoded += w->player()->decodedFrames();
        replaced += w->player()->replacedFrames();
    }
    out << QStringLiteral("  resident memory: %1 MB after %2 s, %3 MB at the end (highest after %2 s: %4 MB),"
                          " growth %5 MB (target < 5)\n")
               .arg(early / 1024.0, 0, 'f', 1).arg(warm).arg(late / 1024.0, 0, 'f', 1)
               .arg(highest / 1024.0, 0, 'f', 1).arg((late - early) / 1024.0, 0, 'f', 1);
    out << QStringLiteral("  MJPEG: %1 frames decoded, %2 complete frames skipped for a newer one, at most %3 KB of"
                          " stream waiting\n")
               .arg(decoded).arg(skipped).arg(maxBuffered / 1024.0, 0, 'f', 1);
    out << QStringLiteral("  H.264: %1 pictures decoded, %2 replaced by a newer one before shown, at most %3 waiting"
                          " for the GUI (%4 samples)\n")
               .arg(streamDecoded).arg(replaced).arg(maxPending).arg(samples);
    out << QStringLiteral("  CPU %1 % of a core for the four tiles\n").arg(100 * cpu / (seconds - warm), 0, 'f', 1);
    out << QStringLiteral("  500 ms GUI timer lateness p95: %1 ms with the cameras, %2 ms without\n")
               .arg(busyLate, 0, 'f', 1).arg(idleLate, 0, 'f', 1);
    // Where the memory went over the run, one figure a minute.
    out << "  resident MB by minute:";
    for (size_t k = 0; k < rss.size(); k += 60)
        out << ' ' << QString::number(rss[k] / 1024.0, 'f', 1);
    out << '\n';
    delete page;
    for (auto &server : servers)
        stopServer(*server);
    return 0;
}

int stopMode(int runs)
{
    QTextStream out(stdout);
    QTcpServer silent;
    silent.listen(QHostAddress::LocalHost, 0);
    QList<QTcpSocket *> held;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *s = silent.nextPendingConnection())
            held << s;
    });
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 refused = closed.serverPort();
    closed.close();
    Camera camera(false);
    const struct
    {
        const char *name;
        QString url;
        int settle;
    } cases[] = {
        {"silent RTSP peer", QStringLiteral("rtsp://127.0.0.1:%1/s").arg(silent.serverPort()), 300},
        {"silent RTMP peer", QStringLiteral("rtmp://127.0.0.1:%1/live/s").arg(silent.serverPort()), 300},
        {"retry pause", QStringLiteral("rtmp://127.0.0.1:%1/live/s").arg(refused), 300},
        {"playing MJPEG over HTTP", QStringLiteral("http://127.0.0.1:%1/cam").arg(camera.port), 1500},
    };
    out << "FFPlayer::stop() blocking time over " << runs << " runs each (target <= 100 ms)\n";
    for (const auto &c : cases) {
        std::vector<double> ms;
        int leftToFinish = 0;
        for (int i = 0; i < runs; ++i) {
            FFPlayer player;
            QObject::connect(&player, &FFPlayer::contentDidOpened, &player, &FFPlayer::play);
            player.setReconnect(true);
            player.open(QUrl(c.url));
            spin(c.settle);
            QElapsedTimer t;
            t.start();
            player.stop();
            ms.push_back(t.nsecsElapsed() / 1e6);
            if (player.isRunning())
                out << "  worker still attached after stop()\n";
            if (FFPlayer::liveWorkers() != 0)
                ++leftToFinish;
            QElapsedTimer gone;
            gone.start();
            while (FFPlayer::liveWorkers() != 0 && gone.elapsed() < 2000)
                spin(5);
        }
        out << QStringLiteral("  %1: p50 %2 ms, p95 %3 ms, max %4 ms; %5 of %6 workers finished after stop()\n")
                   .arg(QLatin1String(c.name), -24).arg(percentile(ms, 0.5), 0, 'f', 1)
                   .arg(percentile(ms, 0.95), 0, 'f', 1).arg(*std::max_element(ms.begin(), ms.end()), 0, 'f', 1)
                   .arg(leftToFinish).arg(runs);
    }
    qDeleteAll(held);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    const QStringList args = [&] {
        QStringList a;
        for (int i = 0; i < argc; ++i)
            a << QString::fromLocal8Bit(argv[i]);
        return a;
    }();
    const QString mode = args.value(1);
    if (mode == QLatin1String("serve")) {
        QGuiApplication app(argc, argv);
        return serve(qMax(1, args.value(2).toInt()));
    }
    QApplication app(argc, argv);
    NResources::init();
    const int seconds = runSeconds(args, 2);
    if (mode == QLatin1String("cpu"))
        return cpuMode(seconds);
    if (mode == QLatin1String("latency"))
        return latencyMode(seconds) | latencyH264(seconds);
    if (mode == QLatin1String("memory"))
        return memoryMode(seconds);
    if (mode == QLatin1String("stop"))
        return stopMode(args.value(2).toInt() > 0 ? args.value(2).toInt() : 10);
    fprintf(stderr, "usage: bench_media cpu|latency|memory [seconds] | bench_media stop [runs]\n");
    return 2;
}

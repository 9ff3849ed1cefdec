// bench_roomform: the room page of the panel.
//   bench_roomform tick [ticks]   one poll's blocks applied and every widget of a 200-control page refreshed,
//   GUI-thread
//                                 CPU time per tick (target < 1 ms); baseline: the same blocks decoded by the model
//                                 alone (applyBlocks without widgets).
//   bench_roomform open [pages]   a generated project (hearthly-gen layout, default 500 pages of 40 controls) opened as
//                                 the panel does: settings, catalogue, model, every page with its widgets, the home
//                                 page shown. Wall time and peak resident set (targets < 3 s, < 400 MB); baseline:
//                                 loading the model alone.
//   bench_roomform paint [frames] every demo page painted offscreen at 1024x768; the median frame time of the slowest
//                                 (busiest) page; baseline: the same page with its controls hidden (background and bars
//                                 only).
// Offscreen, no controller: nothing is sent anywhere.
#include "boolcontrolv1.h"
#include "controlerdata.h"
#include "bytecontrolv1.h"
#include "heatcontrolv1.h"
#include "lightcontrolv1.h"
#include "maincontentform.h"
#include "maincontentworker.h"
#include "ncoreapp.h"
#include "ngraphicswidget.h"
#include "nresources.h"
#include "nstackwidget.h"
#include "projectgenerator.h"
#include "roomformv1.h"
#include "roomstructv1.h"
#include "roomsv1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsScene>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <ctime>
#include <vector>

namespace {

// One stream on stdout shared by every mode's report; being a function-local static, it is built
// on first use and flushed when it is destroyed at exit.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Reads CPU time used by the calling thread only, so the tick figures leave out waiting and other
// threads' work. For example, 2 s and 500 ns gives 2000000500.
qint64 threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Returns the first number after key on its /proc/self/status line, divided by 1024. A "VmRSS:
// 204800 kB" line gives 200 MiB. Returns 0 when the file cannot be opened or no line starts with
// key. The key includes its colon, and mid() skips one more character.
double statusMiB(const char *key)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key) + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Takes the samples by value so that sorting leaves the caller's vector alone. With an even count
// it returns the upper middle element: four values give index 2. No samples give 0.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// 200 live controls packed in controller memory: 100 lamps, 40 thermostats, 30 byte values, 30 bits.
BaseRoomV1 *makeLivePage()
{
    // Each kind gets its own fixed address stride. The 100 lamps start at 0, 8, …, 792; the
    // thermostats at 800…956; the byte values at 960…1018; and the bits at 1020…1078. Positions
    // are laid out as a 10-column grid, one row of ten per band.
    auto *room = new RoomStructV1(QStringLiteral("bench"), QStringLiteral("Bench room"), 0, 0);
    room->setProjectKind(BaseRoomV1::LIGHT);
    int address = 0;
    for (int i = 0; i < 100; ++i) {
        LightControlV1 *lamp = room->addLamp(QStringLiteral("l%1").arg(i), QStringLiteral("Lamp %1").arg(i),
                                             (i % 10) * 9.5, (i / 10) * 9.5);
        lamp->setDimmer(i % 2 == 0);
        lamp->setByteAddress(address);
        address += 8;
    }
    for (int i = 0; i < 40; ++i) {
        HeatControlV1 *heat = room->addHeat(QStringLiteral("h%1").arg(i), QStringLiteral("Heat %1").arg(i),
                                            (i % 8) * 12.0, 50 + (i / 8) * 9.0);
        heat->setByteAddress(address);
        address += 4;
    }
    for (int i = 0; i < 30; ++i) {
        ByteControlV1 *value = room->addByteCnt(QStringLiteral("b%1").arg(i), QStringLiteral("Byte %1").arg(i),
                                                (i % 10) * 9.5, 70 + (i / 10) * 9.0);
        value->setByteAddress(address);
        address += 2;
    }
    for (int i = 0; i < 30; ++i) {
        BoolControlV1 *bit = room->addBoolCnt(QStringLiteral("o%1").arg(i), QStringLiteral("Bit %1").arg(i),
                                              (i % 10) * 9.5, 90 + (i / 10) * 3.0);
        bit->setByteAddress(address);
        address += 2;
    }
    return room;
}

// The poll of the whole page as the link sends it: its blocks (at most 248 bytes) with the records each serves.
QList<SubsUpdate> makeBlocks(const BaseRoomV1 *room, int variant)
{
    // The blocks come from the room's own request list, so the page is fed exactly the ranges it
    // would poll. Each block is then filled with count synthetic bytes.
    QList<SubsUpdate> blocks = ControlerData::buildRequestList(room, 0);
    for (SubsUpdate &block : blocks) {
        block.data.resize(block.count);
        for (int i = 0; i < block.count; ++i)
            block.data[i] = char((i * 7 + variant * 0x35 + block.start) & 0xff);
    }
    return blocks;
}

int tick(int ticks)
{
    // Declared before the scene, so the room is destroyed after the scene and after page, which
    // both refer to it.
    QScopedPointer<BaseRoomV1> room(makeLivePage());
    QGraphicsScene scene(0, 0, 1024, 768);
    scene.setItemIndexMethod(QGraphicsScene::NoIndex); // as the panel's view
    auto *page = new RoomFormV1(room.data());
    scene.addItem(page);
    page->setGeometry(0, 0, 1024, 708);
    // Hiding and then showing the page runs its visibility change; isLive() is checked right
    // after. On the early return, page is left for the scene's destructor to delete.
    page->setVisible(false);
    page->setVisible(true);
    if (!page->isLive()) {
        QTextStream(stderr) << "the page did not go live\n";
        return 1;
    }
    const QList<SubsUpdate> variants[2] = {makeBlocks(room.data(), 0), makeBlocks(room.data(), 1)};
    // Fifty untimed ticks, alternating the variants, so that the timed loops start warm.
    for (int i = 0; i < 50; ++i)
        page->ReadyUpdateControls(variants[i % 2], 0);

    // A typical poll: one control in twenty changed since the last one.
    QList<SubsUpdate> typical[2] = {variants[0], variants[0]};
    // Flips every 40th byte of each block. A 248-byte block thus changes at offsets 0, 40, …, 240,
    // which is 7 bytes, between typical[0] and typical[1].
    for (SubsUpdate &block : typical[1]) {
        for (int i = 0; i < block.data.size(); i += 40)
            block.data[i] = char(block.data.at(i) ^ 0x5a);
    }
    std::vector<double> typicalTicks;
    for (int i = 0; i < ticks; ++i) {
        const qint64 start = threadCpuNs();
        page->ReadyUpdateControls(typical[i % 2], 0);
        // Nanoseconds divided by 1000 give microseconds.
        typicalTicks.push_back((threadCpuNs() - start) / 1000.0);
    }

    std::vector<double> withWidgets, modelOnly;
    for (int i = 0; i < ticks; ++i) {
        qint64 start = threadCpuNs();
        page->ReadyUpdateControls(variants[i % 2], 0);
        withWidgets.push_back((threadCpuNs() - start) / 1000.0);
        start = threadCpuNs();
        // The baseline applies the other variant, not the one the page tick just applied. Every
        // byte therefore differs from the page's last input here too.
        room->applyBlocks(SubsUpdate::toRegisterBlocks(variants[(i + 1) % 2]), 0);
        modelOnly.push_back((threadCpuNs() - start) / 1000.0);
        // Every 50th tick, events posted by the ticks are handled outside the timed windows, so
        // they do not pile up over the whole run.
        if (i % 50 == 0)
            QCoreApplication::processEvents();
    }
    const double w = median(withWidgets);
    const double m = median(modelOnly);
    out() << "tick: " << room->controlCount() << " live controls, " << ticks << " ticks\n"
          << "  page tick, every value changed: median " << w << " us GUI-thread CPU (target < 1000 us)\n"
          << "  page tick, 1 control in 20 changed: median " << median(typicalTicks) << " us\n"
          << "  baseline (applyBlocks only):              median " << m << " us\n"
          << "  ratio page / baseline: " << (m > 0 ? w / m : 0) << "\n";
    delete page;
    return 0;
}

int open(int pages)
{
    // The generated project lives in a temporary directory that is removed when open() returns.
    QTemporaryDir dir;
    ProjectGenerator generator;
    generator.setPages(pages);
    // If the directory is invalid, generate() is never called, so errorString() may say nothing.
    if (!dir.isValid() || !generator.generate(dir.path())) {
        QTextStream(stderr) << "cannot generate the project: " << generator.errorString() << "\n";
        return 1;
    }
    // Resident set before anything is loaded, printed beside the peak (VmHWM) for comparison.
    const double rssBefore = statusMiB("VmRSS:");

    // Baseline: the model alone, in a separate object so the panel's own load starts cold.
    QElapsedTimer baseline;
    baseline.start();
    {
        RoomsV1 rooms;
        rooms.load(dir.path(), generator.pageFiles());
    }
    // Read after the closing brace, so the baseline includes destroying the RoomsV1 as well as
    // loading it.
    const qint64 modelMs = baseline.elapsed();

    QGraphicsScene scene(0, 0, 1024, 768);
    scene.setItemIndexMethod(QGraphicsScene::NoIndex); // as the panel's view
    QElapsedTimer timer;
    timer.start();
    // The panel's core singleton. It is also used by paint(), so each run of the program uses one
    // mode.
    NCoreApp *core = NCoreApp::instance();
    if (!core->loadProject(dir.path())) {
        QTextStream(stderr) << "the generated project does not open\n";
        return 1;
    }
    auto *content = new MainContentForm;
    scene.addItem(content);
    content->setGeometry(0, 0, 1024, 768);
    content->buildPages(&core->rooms());
    content->pageStack()->setCurrentIndex(MainContentWorker::HomeIndex);
    // One frame is rendered inside the timed interval, so "home page shown" includes the first
    // full paint, not only building the pages.
    QImage frame(1024, 768, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&frame);
    scene.render(&painter);
    painter.end();
    const qint64 openMs = timer.elapsed();
    int widgets = 0;
    // Only RoomFormV1 pages are counted, by the direct child items of their content item. Other
    // stack pages add nothing.
    for (int i = 0; i < content->pageStack()->count(); ++i) {
        if (auto *page = qobject_cast<RoomFormV1 *>(content->pageStack()->widget(i)))
            widgets += page->content()->childItems().size();
    }
    out() << "open: " << core->rooms().pageCount() << " page files' pages, " << content->pageStack()->count()
          << " stack pages, " << widgets << " widgets\n"
          << "  to the home page shown: " << openMs << " ms (target < 3000 ms)\n"
          << "  peak resident set: " << statusMiB("VmHWM:") << " MiB (target < 400 MiB; " << rssBefore
          << " MiB before)\n"
          << "  baseline (model load only): " << modelMs << " ms; ratio "
          << (modelMs > 0 ? double(openMs) / modelMs : 0) << "\n";
    delete content;
    return 0;
}

int paint(int frames)
{
    // HEARTHLY_SOURCE_DIR comes from the build. The demo is read from the source tree and never
    // opened in place.
    const QString demo = QStringLiteral(HEARTHLY_SOURCE_DIR "/demo/house.hrp");
    QTemporaryDir dir;
    const QString copy = dir.path() + QStringLiteral("/house.hrp");
    // A copy: the core object writes the project back on exit. The default pictures go into its img/ folder.
    QDir().mkpath(copy);
    // A lambda cannot name itself, so it receives itself as self to recurse into subfolders.
    // Destination folders are created at each level.
    const auto copyTree = [](const QString &from, const QString &to, auto &self) -> void {
        QDir source(from);
        QDir().mkpath(to);
        for (const QFileInfo &info : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (info.isDir())
                self(info.filePath(), to + QLatin1Char('/') + info.fileName(), self);
            else
                QFile::copy(info.filePath(), to + QLatin1Char('/') + info.fileName());
        }
    };
    copyTree(demo, copy, copyTree);
    // QFile::copy does not overwrite, so a default picture whose name already exists in the demo's
    // img/ keeps the demo's version.
    for (const QFileInfo &info :
         QDir(QStringLiteral(HEARTHLY_SOURCE_DIR "/resources/img-defaults")).entryInfoList({"*.png"}, QDir::Files))
        QFile::copy(info.filePath(), copy + QStringLiteral("/img/") + info.fileName());

    NCoreApp *core = NCoreApp::instance();
    if (!core->loadProject(copy)) {
        QTextStream(stderr) << "the demo does not open\n";
        return 1;
    }
    QGraphicsScene scene(0, 0, 1024, 768);
    scene.setItemIndexMethod(QGraphicsScene::NoIndex); // as the panel's view
    auto *content = new MainContentForm;
    scene.addItem(content);
    content->setGeometry(0, 0, 1024, 768);
    content->buildPages(&core->rooms());
    NStackWidget *stack = content->pageStack();
    QImage frame(1024, 768, QImage::Format_ARGB32_Premultiplied);
    // Renders the whole scene count times into the same frame with antialiasing and smooth pixmaps
    // on. It returns the median in milliseconds.
    const auto measure = [&](int count) {
        std::vector<double> times;
        for (int i = 0; i < count; ++i) {
            QElapsedTimer timer;
            timer.start();
            QPainter painter(&frame);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            scene.render(&painter);
            painter.end();
            times.push_back(timer.nsecsElapsed() / 1.0e6);
        }
        return median(times);
    };
    // The busiest page is the one that takes longest to draw with its controls.
    RoomFormV1 *busiest = nullptr;
    double full = 0;
    // Starts at HomeIndex, so stack pages before it are never measured. Pages that are not
    // RoomFormV1 are skipped.
    for (int i = MainContentWorker::HomeIndex; i < stack->count(); ++i) {
        auto *page = qobject_cast<RoomFormV1 *>(stack->widget(i));
        if (!page)
            continue;
        stack->setCurrentIndex(i);
        // Lets the page switch take effect before painting. The following measure(3) is a warm-up
        // whose result is discarded.
        QCoreApplication::processEvents();
        measure(3);
        const double t = measure(frames);
        // Strictly greater, so on a tie the earlier page stays the busiest.
        if (t > full) {
            full = t;
            busiest = page;
        }
    }
    if (!busiest) {
        QTextStream(stderr) << "no room page\n";
        return 1;
    }
    stack->setCurrentIndex(stack->indexOf(busiest));
    QCoreApplication::processEvents();
    // Hides only the content item holding the controls; the background and bars still paint.
    // Visibility is restored after the bare measurement.
    busiest->content()->setVisible(false);
    measure(3);
    const double bare = measure(frames);
    busiest->content()->setVisible(true);
    out() << "paint: busiest page \"" << busiest->caption() << "\" (" << busiest->content()->childItems().size()
          << " widgets), " << frames << " frames at 1024x768\n"
          << "  median frame: " << full << " ms\n"
          << "  baseline (same page, controls hidden): " << bare << " ms; ratio " << (bare > 0 ? full / bare : 0)
          << "\n";
    delete content;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Defaults to the offscreen platform unless the caller chose one, so the benchmark runs
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    NResources::init();
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    // A missing, non-numeric or non-positive count becomes 0, which selects each mode's default.
    // An unknown mode prints usage and exits with 2.
    const int count = args.value(2).toInt();
    if (mode == QLatin1String("tick"))
        return tick(count > 0 ? count : 2000);
    if (mode == QLatin1String("open"))
        return open(count > 0 ? count : ProjectGenerator::DefaultPages);
    if (mode == QLatin1String("paint"))
        return paint(count > 0 ? count : 100);
    QTextStream(stderr) << "usage: bench_roomform tick [ticks] | open [pages] | paint [frames]\n";
    return 2;
}

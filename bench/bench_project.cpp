// Loading a large project: RoomsV1::load over a generated 500-page project (40 controls per page,
// every control type) against a bare QXmlStreamReader pass over the same files in the same run.
// The bare pass reads every token and every element's attributes, which is the least any reader
// of these files must do. Target: load CPU time at most twice the bare pass. Also reports the memory
// the loaded model occupies (resident set growth) and the process's peak resident set.
//
//   make -C build bench_project && ./build/bench/bench_project

#include "mainstructv1.h"
#include "pagefile.h"
#include "projectgenerator.h"
#include "ratioreporter.h"
#include "roomsv1.h"
#include "xmldocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>

namespace {

struct Project
{
    QTemporaryDir dir;
    QStringList files;
};

const Project &project()
{
    static const std::unique_ptr<Project> generated = [] {
        auto p = std::make_unique<Project>();
        ProjectGenerator generator;
        if (!p->dir.isValid() || !generator.generate(p->dir.path())) {
            std::fprintf(stderr, "cannot generate the project: %s\n", qPrintable(generator.errorString()));
            std::exit(1);
        }
        p->files = generator.pageFiles();
        return p;
    }();
    return *generated;
}

// Kilobytes of the named /proc/self/status line (VmRSS, VmHWM).
long statusKiB(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void BM_ModelMemory(benchmark::State &state)
{
    const Project &p = project();
    for (auto _ : state) {
        malloc_trim(0);
        const long before = statusKiB("VmRSS");
        auto rooms = std::make_unique<RoomsV1>();
        rooms->load(p.dir.path(), p.files);
        const long after = statusKiB("VmRSS");
        state.counters["pages"] = rooms->pageCount();
        state.counters["model_MiB"] = (after - before) / 1024.0;
        state.counters["peak_rss_MiB"] = statusKiB("VmHWM") / 1024.0;
    }
}

void BM_BareStreamReader(benchmark::State &state)
{
    const Project &p = project();
    for (auto _ : state) {
        qint64 elements = 0;
        qint64 attributes = 0;
        for (const QString &name : p.files) {
            QFile file(p.dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                state.SkipWithError("cannot open a page file");
            QXmlStreamReader reader(&file);
            while (!reader.atEnd()) {
                if (reader.readNext() == QXmlStreamReader::StartElement) {
                    ++elements;
                    attributes += reader.attributes().size();
                }
            }
            if (reader.hasError())
                state.SkipWithError("the generated project does not parse");
        }
        benchmark::DoNotOptimize(elements);
        benchmark::DoNotOptimize(attributes);
        state.counters["elements"] = double(elements);
    }
}

void BM_RoomsLoad(benchmark::State &state)
{
    const Project &p = project();
    RoomsV1 rooms;
    for (auto _ : state) {
        rooms.load(p.dir.path(), p.files);
        benchmark::DoNotOptimize(rooms.pageCount());
    }
    state.counters["pages"] = rooms.pageCount();
}

// For comparison only: the generic route through a full element tree, which page files used to take.
void BM_ElementTreeRead(benchmark::State &state)
{
    const Project &p = project();
    for (auto _ : state) {
        int floors = 0;
        for (const QString &name : p.files) {
            XML::XmlDocument document;
            MainStructV1 root;
            root.setProjectKind(MainStructV1::kindOfFile(name));
            if (document.readFile(p.dir.filePath(name)))
                PageFile::readPageTree(document.root(), &root);
            floors += root.floors().size();
        }
        benchmark::DoNotOptimize(floors);
    }
}

// Memory first, while the heap is still fresh.
BENCHMARK(BM_ModelMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareStreamReader)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RoomsLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ElementTreeRead)->Unit(benchmark::kMillisecond)->MinTime(1.0);


} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    project();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto bare = reporter.times.find("BM_BareStreamReader/min_time:2.000");
    const auto load = reporter.times.find("BM_RoomsLoad/min_time:2.000");
    if (bare != reporter.times.end() && load != reporter.times.end() && bare->second.second > 0) {
        const double cpuRatio = load->second.second / bare->second.second;
        const double wallRatio = bare->second.first > 0 ? load->second.first / bare->second.first : 0.0;
        std::printf("RoomsV1::load / bare QXmlStreamReader pass: %.2f CPU time, %.2f wall time (target <= 2.00) %s\n",
                    cpuRatio, wallRatio, cpuRatio <= 2.0 ? "OK" : "OVER TARGET");
    }
    benchmark::Shutdown();
    return 0;
}

// Saving after one edit in a generated 500-page project (5 page files of 100 pages, 40 controls a page):
// RoomsV1::savePageFile writes the page file holding the edited room and nothing else (target < 20 ms).
// Baselines in the same run: PageFile::writePageFile of that file alone, the same file written the former way
// (an element tree of the records, written out by XmlDocument), and that file's finished bytes written through
// QSaveFile (the disk's share).
//
// Figures (1 MB page file, 2 shared cores; wall times follow the disk): save after one edit 2.4-2.6 ms CPU and
// 3.6-3.9 ms wall on a quiet disk (up to 10 ms on a busy one), 2.1-2.4x wall the finished bytes alone, 0.07-0.09x
// wall the element tree way (43-55 ms wall, 41-52 ms CPU: building and writing the tree).

#include "floorstructv1.h"
#include "mainstructv1.h"
#include "pagefile.h"
#include "projectgenerator.h"
#include "ratioreporter.h"
#include "roomstructv1.h"
#include "roomsv1.h"
#include "xmldocument.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

struct Project
{
    QTemporaryDir dir;
    RoomsV1 rooms;
    MainStructV1 *tree = nullptr;
    BaseRoomV1 *room = nullptr;
};

Project &project()
{
    static const std::unique_ptr<Project> loaded = [] {
        auto p = std::make_unique<Project>();
        ProjectGenerator generator;
        if (!p->dir.isValid() || !generator.generate(p->dir.path()) ||
            !p->rooms.load(p->dir.path(), generator.pageFiles())) {
            std::fprintf(stderr, "cannot generate the project: %s\n", qPrintable(generator.errorString()));
            std::exit(1);
        }
        // A room in the middle of the fourth page file.
        p->tree = p->rooms.otherProjects().value(0);
        if (!p->tree || p->tree->floors().isEmpty() || p->tree->floors().last()->rooms().isEmpty()) {
            std::fprintf(stderr, "the generated project has no room to edit\n");
            std::exit(1);
        }
        p->room = p->tree->floors().at(p->tree->floors().size() / 2)->rooms().value(0);
        if (!p->room)
            p->room = p->tree->floors().last()->rooms().first();
        std::printf("pages %d, edited page file %s (%lld bytes)\n", p->rooms.pageCount(),
                    qPrintable(p->tree->fileName()),
                    static_cast<long long>(QFileInfo(p->dir.filePath(p->tree->fileName())).size()));
        return p;
    }();
    return *loaded;
}

void BM_SaveAfterEdit(benchmark::State &state)
{
    Project &p = project();
    int n = 0;
    for (auto _ : state) {
        p.room->setTextB(QStringLiteral("Room %1").arg(++n));
        p.room->setIsModified(true);
        if (!p.rooms.savePageFile(p.room, p.dir.path()))
            state.SkipWithError("save failed");
    }
}

void BM_WritePageFileAlone(benchmark::State &state)
{
    Project &p = project();
    for (auto _ : state) {
        if (!PageFile::writePageFile(p.tree, p.dir.path(), p.tree->fileName()))
            state.SkipWithError("write failed");
    }
}

// How the file was written before: an element tree of the records, then the tree written out.
void BM_WriteTreeAlone(benchmark::State &state)
{
    Project &p = project();
    const QString path = p.dir.filePath(p.tree->fileName());
    for (auto _ : state) {
        if (!XML::XmlDocument::writeFile(path, PageFile::pageTree(p.tree)))
            state.SkipWithError("write failed");
    }
}

void BM_WriteFileBytesAlone(benchmark::State &state)
{
    Project &p = project();
    const QByteArray bytes = PageFile::pageText(p.tree);
    const QString path = p.dir.filePath(p.tree->fileName());
    for (auto _ : state) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            state.SkipWithError("write failed");
    }
}

BENCHMARK(BM_SaveAfterEdit)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WritePageFileAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WriteTreeAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WriteFileBytesAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);


} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    project();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto save = reporter.times.find("BM_SaveAfterEdit/min_time:2.000");
    const auto tree = reporter.times.find("BM_WritePageFileAlone/min_time:2.000");
    const auto elements = reporter.times.find("BM_WriteTreeAlone/min_time:2.000");
    const auto bytes = reporter.times.find("BM_WriteFileBytesAlone/min_time:2.000");
    const auto end = reporter.times.end();
    if (save != end && tree != end && elements != end && bytes != end) {
        std::printf("save after one edit: %.2f ms wall, %.2f ms CPU (target < 20 ms)\n", save->second.first,
                    save->second.second);
        std::printf("  / writing that page file alone:          %.2f wall, %.2f CPU\n",
                    save->second.first / tree->second.first, save->second.second / tree->second.second);
        std::printf("  / writing that file's bytes alone:       %.2f wall, %.2f CPU\n",
                    save->second.first / bytes->second.first, save->second.second / bytes->second.second);
        std::printf("  / writing it through an element tree:    %.2f wall, %.2f CPU\n",
                    save->second.first / elements->second.first, save->second.second / elements->second.second);
    }
    return 0;
}

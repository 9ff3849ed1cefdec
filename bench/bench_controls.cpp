// bench_controls: building a room page of 200 lamps and 100 switches from their records with the shared decoded-image
// cache, against the same page where every widget decodes its own pictures. Reported as a ratio of the two.
#include "controlimages.h"
#include "extlightwidget.h"
#include "extswitchwidget.h"
#include "lightcontrolv1.h"
#include "nresources.h"
#include "ratioreporter.h"
#include "switchcontrolv1.h"

#include <QApplication>
#include <QGraphicsScene>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLamps = 200;
constexpr int kSwitches = 100;

struct PageRecords
{
    std::vector<std::unique_ptr<LightControlV1>> lamps;
    std::vector<std::unique_ptr<SwitchControlV1>> switches;
    PageRecords()
    {
        for (int i = 0; i < kLamps; ++i) {
            auto lamp = std::make_unique<LightControlV1>();
            lamp->setTextB(QStringLiteral("Lamp %1").arg(i));
            lamp->setDimmer(i % 2 == 0);
            lamp->setOffFlag(i % 3 == 0 ? 0 : 1);
            lamps.push_back(std::move(lamp));
        }
        for (int i = 0; i < kSwitches; ++i) {
            auto sw = std::make_unique<SwitchControlV1>();
            sw->setTextB(QStringLiteral("Switch %1").arg(i));
            switches.push_back(std::move(sw));
        }
    }
};

PageRecords &records()
{
    static PageRecords page;
    return page;
}

// One page build: every widget configured and refreshed once, as the room page does on creation and first poll.
// With perWidgetDecode each widget starts from an empty cache, i.e. decodes its own pictures.
void buildPage(bool perWidgetDecode)
{
    QGraphicsScene scene;
    for (const auto &lamp : records().lamps) {
        if (perWidgetDecode)
            ControlImages::clearCache();
        auto *w = new ExtLightWidget;
        scene.addItem(w);
        w->setControl(lamp.get());
        w->updateControl(lamp.get());
    }
    for (const auto &sw : records().switches) {
        if (perWidgetDecode)
            ControlImages::clearCache();
        auto *w = new ExtSwitchWidget;
        scene.addItem(w);
        w->setControl(sw.get());
        w->updateControl(sw.get());
    }
}

void BM_PageSharedImages(benchmark::State &state)
{
    for (auto _ : state) {
        ControlImages::clearCache();
        buildPage(false);
    }
    state.counters["decodes"] = ControlImages::decodeCount();
}
BENCHMARK(BM_PageSharedImages)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_PageDecodePerWidget(benchmark::State &state)
{
    for (auto _ : state)
        buildPage(true);
}
BENCHMARK(BM_PageDecodePerWidget)->Unit(benchmark::kMillisecond)->MinTime(1.0);


} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    NResources::init();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto shared = reporter.times.find("BM_PageSharedImages/min_time:1.000");
    const auto own = reporter.times.find("BM_PageDecodePerWidget/min_time:1.000");
    if (shared != reporter.times.end() && own != reporter.times.end() && shared->second.second > 0)
        std::printf("page build, decode per widget / shared cache: %.2fx real time, %.2fx CPU time\n",
                    own->second.first / shared->second.first, own->second.second / shared->second.second);
    return 0;
}

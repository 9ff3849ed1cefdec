// The weather informer's answer: ForecastClass::parse against a bare QXmlStreamReader pass over the same bytes
// (the least any reader of the document must do), and a whole fetch through WeatherData against a bare
// QNetworkAccessManager GET of the same file from Python's http.server on 127.0.0.1, both in the same run.
// Target: parsing at most three times the bare pass; a fetch at most 1.5 times the bare GET.
//
//   make -C build bench_weather && ./build/bench/bench_weather

#include "forecastdocument.h"
#include "informerprocess.h"
#include "ratioreporter.h"
#include "weatherdata.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

const QByteArray &answer()
{
    static const QByteArray bytes = ForecastDocument().bytes("windows-1251");
    return bytes;
}

void BM_BareStreamReader(benchmark::State &state)
{
    for (auto _ : state) {
        QXmlStreamReader reader(answer());
        int attributes = 0;
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement)
                attributes += reader.attributes().size();
        }
        benchmark::DoNotOptimize(attributes);
    }
}

void BM_ForecastParse(benchmark::State &state)
{
    for (auto _ : state) {
        ForecastClass::Forecast forecast;
        benchmark::DoNotOptimize(ForecastClass::parse(answer(), &forecast));
    }
}

BENCHMARK(BM_BareStreamReader)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_ForecastParse)->Unit(benchmark::kMicrosecond)->MinTime(1.0);


// Milliseconds for `rounds` fetches one after the other, through WeatherData or a bare GET; alternating runs
// keep a drifting machine load from favouring either side.
double fetchRounds(const QUrl &base, int rounds, bool throughWeatherData)
{
    QNetworkAccessManager bare;
    WeatherData weather;
    weather.setCity(QStringLiteral("bench"), QStringLiteral("27612"));
    weather.setBaseUrl(base);
    const QUrl url = WeatherData::forecastUrl(base, QStringLiteral("27612"));
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < rounds; ++i) {
        QEventLoop loop;
        if (throughWeatherData) {
            QObject::connect(&weather, &WeatherData::WeatherUpdated, &loop, &QEventLoop::quit);
            QObject::connect(&weather, &WeatherData::WeatherFailed, &loop, &QEventLoop::quit);
            weather.request();
            loop.exec();
        } else {
            QNetworkReply *reply = bare.get(QNetworkRequest(url));
            QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            loop.exec();
            benchmark::DoNotOptimize(reply->readAll().size());
            reply->deleteLater();
        }
    }
    return clock.elapsed();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("hearthly.weather.debug=false"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double bare = reporter.times["BM_BareStreamReader/min_time:1.000"].second;
    const double parse = reporter.times["BM_ForecastParse/min_time:1.000"].second;
    if (bare > 0) {
        const double ratio = parse / bare;
        std::printf("ForecastClass::parse / bare QXmlStreamReader pass: %.2f CPU time (target <= 3.00) %s\n", ratio,
                    ratio <= 3.0 ? "OK" : "OVER TARGET");
    }

    InformerProcess informer(InformerProcess::PlainHttpServer);
    if (!informer.start(120) || !informer.put(QStringLiteral("27612_1.xml"), answer())) {
        std::fprintf(stderr, "cannot start python3 -m http.server on 127.0.0.1\n");
        benchmark::Shutdown();
        return 1;
    }
    const QUrl base = informer.url();
    const int rounds = 50;
    double bareMs = 0, weatherMs = 0;
    fetchRounds(base, 5, true); // warm-up: connections, first use of the network stack
    for (int run = 0; run < 4; ++run) {
        bareMs += fetchRounds(base, rounds, false);
        weatherMs += fetchRounds(base, rounds, true);
    }
    if (bareMs > 0) {
        const double ratio = weatherMs / bareMs;
        std::printf("WeatherData fetch / bare GET of the same file: %.2f wall time (%.2f ms against %.2f ms per "
                    "fetch; target <= 1.50) %s\n",
                    ratio, weatherMs / (4 * rounds), bareMs / (4 * rounds), ratio <= 1.5 ? "OK" : "OVER TARGET");
    }
    benchmark::Shutdown();
    return 0;
}

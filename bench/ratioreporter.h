#pragma once

// Google Benchmark's console table that also keeps each benchmark's wall and CPU time per iteration, so that a
// bench can print its ratios against a baseline measured in the same run.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Wall and CPU time per iteration, by benchmark name (as printed, e.g. "BM_Load/min_time:2.000").
    std::map<std::string, std::pair<double, double>> times;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

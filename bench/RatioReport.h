// Runs the benchmarks the command line selects, prints their figures as Google Benchmark
// does, and keeps each one's real time so that a program can print the ratios that matter
// after the figures (the median where it repeats them). It does not print the ratios: each
// program words its own goal.

#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

class RatioReport : public benchmark::ConsoleReporter
{
public:
    // False when the command line holds an argument Google Benchmark does not know.
    bool RunSelected(int &argc, char **argv)
    {
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            return false;
        benchmark::RunSpecifiedBenchmarks(this);
        benchmark::Shutdown();
        return true;
    }

    // Nothing when either benchmark did not run (a filter left it out) or the second took no time.
    std::optional<double> Ratio(const std::string &numerator, const std::string &denominator) const
    {
        const auto top = Times.find(numerator);
        const auto bottom = Times.find(denominator);
        if (top == Times.end() || bottom == Times.end() || bottom->second <= 0)
            return std::nullopt;
        return top->second / bottom->second;
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median stands for the benchmark; it comes after the runs.
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration)
                Times[run.benchmark_name()] = run.GetAdjustedRealTime();
            else if (run.aggregate_name == "median")
                Times[run.run_name.str()] = run.GetAdjustedRealTime();
        }
    }

private:
    std::map<std::string, double> Times;
};

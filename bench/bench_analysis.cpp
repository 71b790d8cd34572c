// AnalyzeText on a paste of 10 million characters against the same on its first 255. The
// analysis reads only the first 255 units, so the goal is at most 1.5 times; the ratio is
// printed after the figures.

#include "AnalyzeText.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qsizetype LongLength = 10 * 1000 * 1000;

QString Sample(qsizetype length)
{
    const QString line = u"Příliš žluťoučký kůň úpěl ďábelské ódy à la carte. "_s;
    return line.repeated(length / line.size() + 1).left(length);
}

void Analyze(benchmark::State &state, const QString &text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(AnalyzeText(text, 1250));
    state.counters["units"] = static_cast<double>(text.size());
}

// Prints the figures as usual and keeps each benchmark's real time for the ratio.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            Times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }

    std::map<std::string, double> Times;
};

} // namespace

int main(int argc, char **argv)
{
    const QString shortText = Sample(255);
    const QString longText = Sample(LongLength);
    benchmark::RegisterBenchmark("AnalyzeText/255 characters", Analyze, shortText)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("AnalyzeText/10M characters", Analyze, longText)
        ->Unit(benchmark::kMicrosecond);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto shortTime = reporter.Times.find("AnalyzeText/255 characters");
    const auto longTime = reporter.Times.find("AnalyzeText/10M characters");
    if (shortTime != reporter.Times.end() && longTime != reporter.Times.end() && shortTime->second > 0)
        std::printf(
            "\nAnalyzeText on 10 million characters against 255 characters (goal: at most 1.5): %.2f\n",
            longTime->second / shortTime->second);
    return 0;
}

// AnalyzeText on a paste of 10 million characters against the same on its first 255. The
// analysis reads only the first 255 units, so the goal is at most 1.5 times; the ratio is
// printed after the figures.

#include "AnalyzeText.h"
#include "RatioReport.h"

#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr std::size_t LongLength = 10 * 1000 * 1000;

UnicodeString Sample(
    std::size_t length, const UnicodeString &line = u"Příliš žluťoučký kůň úpěl ďábelské ódy à la carte. ")
{
    UnicodeString text;
    text.reserve(length + line.size());
    while (text.size() < length)
        text += line;
    text.resize(length);
    return text;
}

// Characters that Windows-1250 lacks, each found by another rule of the best fit or none.
const UnicodeString NotInCodePage = u"æøħŧıªºℂℕ£¥ƒ\u200Dạ中ǎ";

void Analyze(benchmark::State &state, const UnicodeString &text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(AnalyzeText(text, 1250));
    state.counters["units"] = static_cast<double>(text.size());
}

} // namespace

int main(int argc, char **argv)
{
    const UnicodeString shortText = Sample(255);
    const UnicodeString longText = Sample(LongLength);
    benchmark::RegisterBenchmark("AnalyzeText/255 characters", Analyze, shortText)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("AnalyzeText/10M characters", Analyze, longText)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("AnalyzeText/255 characters not in the code page", Analyze,
        Sample(ShortString::MaxLength, NotInCodePage))
        ->Unit(benchmark::kMicrosecond);

    RatioReport report;
    if (!report.RunSelected(argc, argv))
        return 1;
    if (const auto ratio = report.Ratio("AnalyzeText/10M characters", "AnalyzeText/255 characters"))
        std::printf(
            "\nAnalyzeText on 10 million characters against 255 characters (goal: at most 1.5): %.2f\n",
            *ratio);
    if (const auto ratio
        = report.Ratio("AnalyzeText/255 characters not in the code page", "AnalyzeText/255 characters"))
        std::printf(
            "AnalyzeText on 255 characters that need a best fit against 255 characters (goal: at most "
            "5): %.2f\n",
            *ratio);
    return 0;
}

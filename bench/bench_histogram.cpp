// Drawing the chart, clearing rectangle included, against a plain fill of the same 713 × 217
// image. The goal is under 10 times the fill; the ratio is printed after the figures.

#include "DrawHistogram.h"
#include "RatioReport.h"
#include "StartSentenceState.h"
#include "TestSupport.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int Width = 713;
constexpr int Height = 217;

void PlainFill(benchmark::State &state)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(clWhite);
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(PlainFill);

void Chart(benchmark::State &state)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    TCanvas canvas(&image);
    const TAnalysisState analysis = StartSentenceState();
    for (auto _ : state) {
        canvas.Rectangle(0, 0, Width, Height);
        DrawHistogram(analysis, canvas, Width, Height);
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(Chart);

} // namespace

int main(int argc, char **argv)
{
    // Texts need fonts, and fonts need a GUI application; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    RatioReport report;
    if (!report.RunSelected(argc, argv))
        return 1;
    if (const auto ratio = report.Ratio("Chart", "PlainFill"))
        std::printf("\nChart against a plain fill of the same image (goal: under 10): %.2f\n", *ratio);
    return 0;
}

#include "DrawHistogram.h"

namespace {

constexpr int BaselineAboveBottom = 30;
constexpr int TextTopAboveBottom = 20;
constexpr int ColumnWidth = 5;
constexpr int PixelsPerOccurrence = 3;
constexpr int LetterCount = 26;
constexpr int VowelColumn = LetterCount + 1;
constexpr int ConsonantColumn = LetterCount + 2;
constexpr TColor LetterColumnColor = clRed;
// The colour of the cleared image; the texts' cells and the total columns are filled with it too.
constexpr TColor ChartBackground = clWhite;

// Rises from the baseline; the rectangle's bottom edge is exclusive, so the column stands on
// the row above the baseline.
void DrawColumn(TCanvas &canvas, int left, int baseline, int occurrences)
{
    canvas.Rectangle(left, baseline, left + ColumnWidth, baseline - PixelsPerOccurrence * occurrences);
}

} // namespace

void DrawLetterColumns(const TAnalysisState &state, TCanvas &canvas, int width, int height)
{
    const int baseline = height - BaselineAboveBottom;
    for (int k = 1; k <= LetterCount; ++k) {
        canvas.Brush.Color = LetterColumnColor;
        DrawColumn(canvas, k * state.BarStep, baseline, state.LetterCounts[k]);
        canvas.Brush.Color = ChartBackground;
        canvas.TextOut(
            k * state.BarStep, height - TextTopAboveBottom, UnicodeString(1, char16_t(u'A' + k - 1)));
    }
    canvas.MoveTo(0, baseline);
    canvas.LineTo(width, baseline);
}

// The total columns are white inside, unlike the letter columns.
void DrawTotalColumns(const TAnalysisState &state, TCanvas &canvas, int, int height)
{
    const int baseline = height - BaselineAboveBottom;
    canvas.Brush.Color = ChartBackground;
    canvas.TextOut(VowelColumn * state.BarStep, height - TextTopAboveBottom, u"sam");
    canvas.TextOut(ConsonantColumn * state.BarStep, height - TextTopAboveBottom, u"sou");
    DrawColumn(canvas, VowelColumn * state.BarStep, baseline, state.VowelCount);
    DrawColumn(canvas, ConsonantColumn * state.BarStep, baseline, state.ConsonantCount);
}

void DrawHistogram(const TAnalysisState &state, TCanvas &canvas, int width, int height)
{
    DrawLetterColumns(state, canvas, width, height);
    DrawTotalColumns(state, canvas, width, height);
}

// The page's canvas at device pixel ratios: drawn afresh at a new ratio, and at a ratio that it
// has no text cells of, its shapes still exact and its texts sampled from the cells of the next
// larger ratio.

#include "DrawHistogram.h"
#include "StartSentenceState.h"
#include "TCanvas.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace {

constexpr int Width = 713;
constexpr int Height = 217;
// The top of the letters' cells under the columns.
constexpr int TextTop = 197;
constexpr int TextHeight = Height - 1 - TextTop;

void DrawChart(TCanvas &canvas)
{
    canvas.Rectangle(0, 0, Width, Height);
    DrawHistogram(StartSentenceState(), canvas, Width, Height);
}

// The device pixels under a logical one.
std::set<TColor> ColoursUnder(TCanvas &canvas, int x, int y)
{
    const PixelArea device = DeviceArea({ x, y, x + 1, y + 1 }, canvas.Scale());
    std::set<TColor> colours;
    for (long long py = device.Top; py < device.Bottom; ++py)
        for (long long px = device.Left; px < device.Right; ++px)
            colours.insert(canvas.Pixel(int(px), int(py)));
    return colours;
}

// What Changed reported last.
class Recorded : public TCanvas
{
public:
    using TCanvas::TCanvas;
    PixelArea Last;

protected:
    void Changed(const PixelArea &area) override { Last = area; }
};

} // namespace

// A canvas taken to another ratio shows what was drawn as a canvas drawn there from the
// start, and reports its whole area; a second chart over the first leaves the same pixels.
TEST(WebCanvas, NewRatioDrawsAgain)
{
    for (const double scale : { 1.5, 2.0, 1.25 }) {
        TCanvas fresh(Width, Height, scale);
        DrawChart(fresh);
        Recorded moved(Width, Height, 1);
        DrawChart(moved);
        DrawChart(moved);
        moved.SetScale(scale);
        EXPECT_EQ(moved.DeviceWidth(), DeviceEdge(Width, scale));
        EXPECT_EQ(moved.Pixels(), fresh.Pixels()) << "at " << scale;
        EXPECT_EQ(moved.Last.Right, Width);
        EXPECT_EQ(moved.Last.Bottom, Height);
    }
}

// At ratios without cells of their own every logical pixel outside the texts covers exactly its
// device pixels in its colour at 1; the texts have only ink and background, and finer glyphs
// than blocks of enlarged pixels.
TEST(WebCanvas, OtherRatiosKeepLogicalPixels)
{
    TCanvas logical(Width, Height);
    DrawChart(logical);
    for (const double scale : { 1.25, 1.75, 2.5, 4.0 }) {
        TCanvas device(Width, Height, scale);
        DrawChart(device);
        bool finerGlyphs = false;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                const std::set<TColor> found = ColoursUnder(device, x, y);
                const bool inText = y >= TextTop && y < TextTop + TextHeight && x > 0 && x < Width - 1;
                if (!inText) {
                    ASSERT_EQ(found, std::set<TColor> { logical.Pixel(x, y) })
                        << "at " << x << ", " << y << " at " << scale;
                } else {
                    for (const TColor colour : found)
                        ASSERT_TRUE(colour == clBlack || colour == clWhite) << "at " << x << ", " << y;
                    finerGlyphs = finerGlyphs || found.size() > 1;
                }
            }
        EXPECT_TRUE(finerGlyphs) << "at " << scale;
    }
}

// Drawn smaller than its cells, a glyph keeps its strokes: a letter of one stem does not vanish.
TEST(WebCanvas, SmallerGlyphsKeepTheirInk)
{
    for (const double scale : { 1.1, 1.25, 1.75, 2.5 }) {
        for (char16_t letter = u'A'; letter <= u'Z'; ++letter) {
            TCanvas canvas(20, 20, scale);
            canvas.TextOut(0, 0, UnicodeString(1, letter));
            const auto inked = std::count(canvas.Pixels().begin(), canvas.Pixels().end(), clBlack);
            EXPECT_GT(inked, 4 * scale) << char(letter) << " at " << scale;
        }
    }
}

// The canvas on GDI: the fonts it picks by name, and the chart on a bitmap of another DPI than
// 96, drawn there and drawn again after a change of DPI. Its pixel rules are in tests/core.

#include "DrawHistogram.h"
#include "StartSentenceState.h"
#include "TestBitmap.h"
#include "TestBitmapCanvas.h"
#include "Win32.h"

#include <gtest/gtest.h>
#include <set>

namespace {

constexpr TColor Blue = ColorFromRGB(0, 0, 255);
constexpr int ChartWidth = 713;
constexpr int ChartHeight = 217;
constexpr int TextTop = ChartHeight - 20;

TEST(Canvas, TextOutFollowsFontChanges)
{
    TestBitmap bitmap(200, 40, Blue);
    TCanvas &canvas = bitmap.Canvas();
    const auto width = [&bitmap, &canvas](const UnicodeString &text) {
        canvas.Pen.Color = Blue;
        canvas.Brush.Color = Blue;
        canvas.Rectangle(0, 0, bitmap.Width(), bitmap.Height());
        canvas.Brush.Color = clWhite;
        canvas.Pen.Color = clBlack;
        canvas.TextOut(0, 0, text);
        const Bounds cell = Drawn(bitmap, Blue);
        return cell.Right - cell.Left;
    };
    const int proportional = width(u"WWW") - width(u"iii");
    canvas.Font.Name = u"Courier New";
    EXPECT_EQ(width(u"iii"), width(u"WWW"));
    canvas.Font.Name = u"Tahoma";
    EXPECT_EQ(width(u"WWW") - width(u"iii"), proportional);
    EXPECT_GT(proportional, 0);
}

// As a press draws it.
void DrawChart(TCanvas &canvas)
{
    canvas.Rectangle(0, 0, ChartWidth, ChartHeight);
    DrawHistogram(StartSentenceState(), canvas, ChartWidth, ChartHeight);
}

// The height of the chart's font at 96 DPI, which its texts' cells have.
int TextHeight()
{
    HDC dc = CreateCompatibleDC(nullptr);
    const GdiObject font(CreateTextFont(u"Tahoma", 11));
    const HGDIOBJ old = SelectObject(dc, font.Get());
    TEXTMETRICW metrics {};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    DeleteDC(dc);
    return metrics.tmHeight;
}

std::set<std::uint32_t> ColoursIn(const TBitmapCanvas &bitmap, const PixelArea &area)
{
    std::set<std::uint32_t> colours;
    for (long long y = area.Top; y < area.Bottom; ++y)
        for (long long x = area.Left; x < area.Right; ++x)
            colours.insert(bitmap.Pixel(int(x), int(y)));
    return colours;
}

// The expectations of the Linux canvas on a scaled screen: every logical pixel of the frame,
// the columns and the baseline covers exactly its device pixels, in the colour that it has at
// 96 DPI; the texts are drawn at the device's resolution, not as blocks of enlarged pixels.
void ExpectScaledChart(const TBitmapCanvas &device, unsigned dpi)
{
    const double scale = dpi / 96.0;
    TBitmapCanvas logical(ChartWidth, ChartHeight);
    DrawChart(logical);
    ASSERT_EQ(device.Width(), ChartWidth);
    ASSERT_EQ(device.Height(), ChartHeight);
    ASSERT_EQ(device.DeviceWidth(), DeviceEdge(ChartWidth, scale));
    ASSERT_EQ(device.DeviceHeight(), DeviceEdge(ChartHeight, scale));
    const int textBottom = TextTop + TextHeight();
    bool finerGlyphs = false;
    for (int y = 0; y < ChartHeight; ++y) {
        for (int x = 0; x < ChartWidth; ++x) {
            const std::set<std::uint32_t> found
                = ColoursIn(device, DeviceArea({ x, y, x + 1, y + 1 }, scale));
            const bool inText = y >= TextTop && y < textBottom && x > 0 && x < ChartWidth - 1;
            if (!inText)
                ASSERT_EQ(found, std::set<std::uint32_t> { logical.Pixel(x, y) }) << "at " << x << ", " << y;
            else if (found.size() > 1)
                finerGlyphs = true;
        }
    }
    EXPECT_TRUE(finerGlyphs);
}

class ScaledCanvas : public testing::TestWithParam<unsigned>
{
};

TEST_P(ScaledCanvas, ChartKeepsLogicalPixels)
{
    TBitmapCanvas device(ChartWidth, ChartHeight, GetParam());
    DrawChart(device);
    ExpectScaledChart(device, GetParam());
}

// A change of DPI draws the chart again at the new one, the same as if drawn there, and back.
TEST_P(ScaledCanvas, RescaleDrawsAgain)
{
    TBitmapCanvas bitmap(ChartWidth, ChartHeight);
    DrawChart(bitmap);
    bitmap.Pen.Color = clRed;
    bitmap.Rescale(GetParam());
    ExpectScaledChart(bitmap, GetParam());
    EXPECT_EQ(bitmap.Pen.Color, clRed);

    TBitmapCanvas direct(ChartWidth, ChartHeight);
    DrawChart(direct);
    bitmap.Rescale(96);
    ASSERT_EQ(bitmap.DeviceWidth(), ChartWidth);
    for (int y = 0; y < ChartHeight; ++y)
        for (int x = 0; x < ChartWidth; ++x)
            ASSERT_EQ(bitmap.Pixel(x, y), direct.Pixel(x, y)) << "at " << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(Dpi, ScaledCanvas, testing::Values(144u, 192u, 120u));

// Beyond a few thousand operations since the surface was last covered whole, a change of DPI
// keeps the pixels, enlarged; the next cover draws again at the new DPI.
TEST(Canvas, RescaleAfterManyOperationsKeepsThePicture)
{
    TBitmapCanvas bitmap(100, 20);
    bitmap.Brush.Color = clRed;
    bitmap.Pen.Color = clRed;
    for (int i = 0; i < 5000; ++i)
        bitmap.Rectangle(i % 50, 0, i % 50 + 1, 10);
    bitmap.Rescale(192);
    ASSERT_EQ(bitmap.DeviceWidth(), 200);
    EXPECT_EQ(ColoursIn(bitmap, { 0, 0, 100, 20 }), std::set<std::uint32_t> { 0xFF0000u });
    EXPECT_EQ(ColoursIn(bitmap, { 100, 0, 200, 40 }), std::set<std::uint32_t> { 0xFFFFFFu });
    EXPECT_EQ(ColoursIn(bitmap, { 0, 20, 100, 40 }), std::set<std::uint32_t> { 0xFFFFFFu });

    bitmap.Rectangle(0, 0, 100, 20);
    bitmap.Pen.Color = clBlack;
    bitmap.Brush.Color = clWhite;
    bitmap.Rectangle(10, 4, 20, 8);
    bitmap.Rescale(96);
    bitmap.Rescale(144);
    EXPECT_EQ(ColoursIn(bitmap, DeviceArea({ 10, 4, 20, 5 }, 1.5)), std::set<std::uint32_t> { 0x000000u });
    EXPECT_EQ(ColoursIn(bitmap, DeviceArea({ 11, 5, 19, 7 }, 1.5)), std::set<std::uint32_t> { 0xFFFFFFu });
    EXPECT_EQ(ColoursIn(bitmap, DeviceArea({ 0, 10, 100, 20 }, 1.5)), std::set<std::uint32_t> { 0xFF0000u });
}

} // namespace

// The canvas on GDI: the fonts it picks by name. Its pixel rules are in tests/core.

#include "TCanvas.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t Blue = 0x0000FF;

// The smallest rectangle of pixels that differ from the background: left, top, right, bottom
// (exclusive), or all zero when there is none.
struct Bounds
{
    int Left = INT_MAX, Top = INT_MAX, Right = 0, Bottom = 0;
};

Bounds Drawn(const TBitmapCanvas &canvas, std::uint32_t background, std::uint32_t only = 0xFFFFFFFF)
{
    Bounds b;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const std::uint32_t pixel = canvas.Pixel(x, y);
            if (pixel == background || (only != 0xFFFFFFFF && pixel != only))
                continue;
            b.Left = std::min(b.Left, x);
            b.Top = std::min(b.Top, y);
            b.Right = std::max(b.Right, x + 1);
            b.Bottom = std::max(b.Bottom, y + 1);
        }
    return b;
}

void FillBlue(TBitmapCanvas &canvas)
{
    canvas.Pen.Color = ColorFromRGB(0, 0, 255);
    canvas.Brush.Color = canvas.Pen.Color;
    canvas.Rectangle(0, 0, canvas.Width(), canvas.Height());
    canvas.Brush.Color = clWhite;
    canvas.Pen.Color = clBlack;
}

TEST(Canvas, TextOutFollowsFontChanges)
{
    TBitmapCanvas canvas(200, 40);
    const auto width = [&canvas](const UnicodeString &text) {
        FillBlue(canvas);
        canvas.TextOut(0, 0, text);
        const Bounds cell = Drawn(canvas, Blue);
        return cell.Right - cell.Left;
    };
    const int proportional = width(u"WWW") - width(u"iii");
    canvas.Font.Name = u"Courier New";
    EXPECT_EQ(width(u"iii"), width(u"WWW"));
    canvas.Font.Name = u"Tahoma";
    EXPECT_EQ(width(u"WWW") - width(u"iii"), proportional);
    EXPECT_GT(proportional, 0);
}

} // namespace

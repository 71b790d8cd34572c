// The canvas on GDI: the fonts it picks by name. Its pixel rules are in tests/core.

#include "TestBitmap.h"

#include <gtest/gtest.h>

namespace {

constexpr TColor Blue = ColorFromRGB(0, 0, 255);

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

} // namespace

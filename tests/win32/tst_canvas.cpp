// The canvas on GDI against the same pixel expectations as the canvas of the Linux build.

#include "TCanvas.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Draws rectangles, lines and text on small bitmaps and reads the result back pixel by pixel. The
// rectangle and line cases go through PictureOf, which turns a 7 by 5 canvas into rows of
// characters, so that an expectation reads as a drawing. The text tests hold no glyph pictures:
// they compare canvases with one another, or have FillBlue paint a ground that no text uses and
// Drawn measure what is no longer blue. Pixels are compared as 0xRRGGBB.
constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t Red = 0xFF0000;
constexpr std::uint32_t Blue = 0x0000FF;

using Picture = std::vector<std::string>;

// '.' white, '#' black, 'r' red, '?' anything else.
Picture PictureOf(const TBitmapCanvas &canvas)
{
    Picture rows;
    for (int y = 0; y < canvas.Height(); ++y) {
        std::string row;
        for (int x = 0; x < canvas.Width(); ++x) {
            const std::uint32_t pixel = canvas.Pixel(x, y);
            row += pixel == White ? '.' : pixel == Black ? '#' : pixel == Red ? 'r' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

const Picture Blank { ".......", ".......", ".......", ".......", "......." };

struct RectangleCase
{
    const char *Name;
    int X1, Y1, X2, Y2;
    Picture Expected;
};

class RectangleTest : public testing::TestWithParam<RectangleCase>
{
};

TEST_P(RectangleTest, FillsOutlineAndInside)
{
    const RectangleCase &c = GetParam();
    TBitmapCanvas canvas(7, 5);
    // Only the brush is set: the expected '#' outline relies on a new canvas having a black pen.
    canvas.Brush.Color = clRed;
    canvas.Rectangle(c.X1, c.Y1, c.X2, c.Y2);
    EXPECT_EQ(PictureOf(canvas), c.Expected);
}

const Picture Framed { ".......", ".####..", ".#rr#..", ".####..", "......." };

// Right and bottom are exclusive and the corners may come in any order: 1, 1, 5, 4 covers columns
// 1 to 4 and rows 1 to 3. Equal coordinates on one axis draw nothing. An edge outside the image is
// cut off, not moved to the border, so -2, -2, 3, 3 shows its outline only in column 2 and row 2.
INSTANTIATE_TEST_SUITE_P(Canvas, RectangleTest,
    testing::Values(RectangleCase { "TopLeftFirst", 1, 1, 5, 4, Framed },
        RectangleCase { "BottomRightFirst", 5, 4, 1, 1, Framed },
        RectangleCase { "BottomLeftFirst", 1, 4, 5, 1, Framed },
        RectangleCase { "ZeroWidth", 3, 1, 3, 4, Blank }, RectangleCase { "ZeroHeight", 1, 2, 5, 2, Blank },
        RectangleCase {
            "OnePixelWide", 2, 1, 3, 4, { ".......", "..#....", "..#....", "..#....", "......." } },
        RectangleCase {
            "TwoPixelsSquare", 1, 1, 3, 3, { ".......", ".##....", ".##....", ".......", "......." } },
        RectangleCase { "WholeImage", 0, 0, 7, 5, { "#######", "#rrrrr#", "#rrrrr#", "#rrrrr#", "#######" } },
        RectangleCase {
            "CutAtTopLeft", -2, -2, 3, 3, { "rr#....", "rr#....", "###....", ".......", "......." } },
        RectangleCase {
            "CutAtBottomRight", 4, 2, 9, 8, { ".......", ".......", "....###", "....#rr", "....#rr" } },
        RectangleCase { "CornersFarOutside", INT_MIN, INT_MIN, INT_MAX, INT_MAX,
            { "rrrrrrr", "rrrrrrr", "rrrrrrr", "rrrrrrr", "rrrrrrr" } },
        RectangleCase { "BesideTheImage", 8, 1, 12, 4, Blank }),
    [](const testing::TestParamInfo<RectangleCase> &row) {
        return std::string(row.param.Name);
    });

struct LineCase
{
    const char *Name;
    int X0, Y0, X1, Y1;
    Picture Expected;
};

class LineTest : public testing::TestWithParam<LineCase>
{
};

TEST_P(LineTest, LeavesOutEndPoint)
{
    const LineCase &c = GetParam();
    TBitmapCanvas canvas(7, 5);
    canvas.MoveTo(c.X0, c.Y0);
    // Create must leave the image blank yet keep the pen position, since the line below is
    // expected to start at the MoveTo point.
    canvas.Create();
    EXPECT_EQ(PictureOf(canvas), Blank);
    canvas.LineTo(c.X1, c.Y1);
    EXPECT_EQ(PictureOf(canvas), c.Expected);
}

// The start pixel is drawn and the end pixel is not, so direction matters: 1 to 5 fills columns 1
// to 4, while 5 to 1 fills columns 5 to 2. The INT_MIN to INT_MAX rows span a distance that does
// not fit an int, and must still cross the image exactly.
INSTANTIATE_TEST_SUITE_P(Canvas, LineTest,
    testing::Values(
        LineCase { "Rightwards", 1, 1, 5, 1, { ".......", ".####..", ".......", ".......", "......." } },
        LineCase { "Leftwards", 5, 1, 1, 1, { ".......", "..####.", ".......", ".......", "......." } },
        LineCase { "Downwards", 1, 0, 1, 4, { ".#.....", ".#.....", ".#.....", ".#.....", "......." } },
        LineCase { "Upwards", 1, 4, 1, 0, { ".......", ".#.....", ".#.....", ".#.....", ".#....." } },
        LineCase { "Diagonal", 0, 0, 4, 4, { "#......", ".#.....", "..#....", "...#...", "......." } },
        LineCase {
            "DiagonalBackwards", 4, 4, 0, 0, { ".......", ".#.....", "..#....", "...#...", "....#.." } },
        LineCase { "ZeroLength", 3, 3, 3, 3, Blank },
        LineCase { "AcrossFromFarOutside", INT_MIN, 2, INT_MAX, 2,
            { ".......", ".......", "#######", ".......", "......." } },
        LineCase { "FromFarOutsideToInside", -1000000, 2, 3, 2,
            { ".......", ".......", "###....", ".......", "......." } },
        LineCase { "DiagonalBetweenFarCorners", INT_MIN, INT_MIN, INT_MAX, INT_MAX,
            { "#......", ".#.....", "..#....", "...#...", "....#.." } },
        LineCase { "AboveTheImage", 0, -3, 6, -3, Blank }),
    [](const testing::TestParamInfo<LineCase> &row) {
        return std::string(row.param.Name);
    });

// The smallest rectangle of pixels that differ from the background: left, top, right, bottom
// (exclusive), or all zero when there is none.
struct Bounds
{
    // The first matching pixel replaces the INT_MAX starts. With no match Left and Top keep them,
    // so an empty result is recognised by Right == 0, and Right - Left is a width only when
    // something was found.
    int Left = INT_MAX, Top = INT_MAX, Right = 0, Bottom = 0;
};

// The default of only means no filter; it lies outside the 24-bit colours compared here. Any other
// value restricts the bounds to pixels of exactly that colour.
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
            // One past the pixel, so that a lone pixel at x = 3 gives Left 3, Right 4 and a width
            // of 1.
            b.Right = std::max(b.Right, x + 1);
            b.Bottom = std::max(b.Bottom, y + 1);
        }
    return b;
}

void FillBlue(TBitmapCanvas &canvas)
{
    // The outline is drawn with the pen, so the pen has to be blue as well; a black frame would
    // count as drawn and stretch the bounds to the whole canvas.
    canvas.Pen.Color = ColorFromRGB(0, 0, 255);
    canvas.Brush.Color = canvas.Pen.Color;
    canvas.Rectangle(0, 0, canvas.Width(), canvas.Height());
    // Text cells are filled in the brush colour, so it must differ from the blue ground for Drawn
    // to find their edges.
    canvas.Brush.Color = clWhite;
    canvas.Pen.Color = clBlack;
}

// The cell's top-left corner is the given point; it is filled opaque in the brush colour and
// the glyphs in the font colour, without shades between the two.
TEST(Canvas, TextOutFillsItsCellOpaque)
{
    for (const auto &[x, y, text] :
        { std::tuple { 2, 3, UnicodeString(u"E") }, std::tuple { 5, 1, UnicodeString(u"sou") } }) {
        TBitmapCanvas canvas(80, 20);
        FillBlue(canvas);
        canvas.Font.Color = clBlack;
        canvas.TextOut(x, y, text);
        const Bounds cell = Drawn(canvas, Blue);
        EXPECT_EQ(cell.Left, x);
        EXPECT_EQ(cell.Top, y);
        EXPECT_GE(cell.Bottom - cell.Top, 12);
        EXPECT_LE(cell.Bottom - cell.Top, 16);
        for (int py = cell.Top; py < cell.Bottom; ++py)
            for (int px = cell.Left; px < cell.Right; ++px) {
                const std::uint32_t pixel = canvas.Pixel(px, py);
                // A smoothed glyph edge would give a grey or coloured pixel and fail here.
                EXPECT_TRUE(pixel == White || pixel == Black) << px << ", " << py;
            }
        const Bounds ink = Drawn(canvas, Blue, Black);
        EXPECT_LT(ink.Left, ink.Right);
        // The default font has 11-pixel characters, whose capitals stand 8 pixels high.
        if (text == u"E") {
            EXPECT_EQ(ink.Bottom - ink.Top, 8);
        }
    }
}

TEST(Canvas, TextOutClippedAtEdges)
{
    TBitmapCanvas whole(30, 20);
    whole.TextOut(3, 4, u"Ab");
    TBitmapCanvas cut(30, 20);
    cut.TextOut(0, 0, u"Ab");
    TBitmapCanvas shifted(30, 20);
    shifted.TextOut(-3, -4, u"Ab");
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            // The same text offset is compared on both sides: pixel 0, 0 of the text drawn at -3,
            // -4 is pixel 3, 4 of the text drawn at 0, 0. Clipping may therefore drop pixels but
            // not shift those that remain.
            EXPECT_EQ(shifted.Pixel(x, y), cut.Pixel(x + 3, y + 4)) << x << ", " << y;
            EXPECT_EQ(cut.Pixel(x, y), whole.Pixel(x + 3, y + 4)) << x << ", " << y;
        }
    // Far outside: nothing drawn, no failure.
    TBitmapCanvas far(30, 20);
    far.TextOut(INT_MAX, INT_MIN, u"Ab");
    // Right stays 0 only if no pixel differs from white.
    EXPECT_EQ(Drawn(far, White).Right, 0);
}

TEST(Canvas, TextOutAgainReplacesCell)
{
    TBitmapCanvas once(40, 20);
    once.TextOut(2, 2, u"W");
    TBitmapCanvas twice(40, 20);
    // Any red left from this first pass would show as 'r' in the picture, so the second pass has
    // to repaint the background of the cell as well as the glyph.
    twice.Font.Color = clRed;
    twice.TextOut(2, 2, u"W");
    twice.Font.Color = clWindowText;
    twice.TextOut(2, 2, u"W");
    EXPECT_EQ(PictureOf(twice), PictureOf(once));
}

TEST(Canvas, TextOutFollowsFontChanges)
{
    TBitmapCanvas canvas(200, 40);
    const auto width = [&canvas](const UnicodeString &text) {
        // Repainting erases the cell of the previous call; otherwise a narrow text after a wide
        // one would measure as wide.
        FillBlue(canvas);
        canvas.TextOut(0, 0, text);
        const Bounds cell = Drawn(canvas, Blue);
        return cell.Right - cell.Left;
    };
    const int proportional = width(u"WWW") - width(u"iii");
    canvas.Font.Name = u"Courier New";
    EXPECT_EQ(width(u"iii"), width(u"WWW"));
    canvas.Font.Name = u"Tahoma";
    // Going back to Tahoma must bring back the difference measured with the default font, so a
    // canvas may not keep using the face it selected earlier.
    EXPECT_EQ(width(u"WWW") - width(u"iii"), proportional);
    // Without this, a default font of fixed pitch would satisfy the comparison above with 0 on
    // both sides.
    EXPECT_GT(proportional, 0);
}

} // namespace

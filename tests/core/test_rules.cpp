// The rules every platform shares, on each platform's own string, code page and canvas: the
// decoding of the explanation files, the report text's full stop, the open error's wording,
// what is announced of a loaded explanation, the dispatch of handlers, and the canvas's pixels.

#include "AnnouncedText.h"
#include "ApplicationBase.h"
#include "CanvasRules.h"
#include "Exceptions.h"
#include "TestBitmap.h"
#include "TextDecoding.h"

#include <climits>
#include <cstdlib>
#include <exception>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

template<class Case> std::string CaseName(const testing::TestParamInfo<Case> &row)
{
    return row.param.Name;
}

struct DecodeCase
{
    const char *Name;
    std::string Bytes;
    std::u16string Text;
};

class DecodeTest : public testing::TestWithParam<DecodeCase>
{
};

TEST_P(DecodeTest, Text)
{
    EXPECT_EQ(DecodeTextFile(GetParam().Bytes), GetParam().Text);
}

using namespace std::string_literals;

// The tests run with the ANSI code page 1250.
INSTANTIATE_TEST_SUITE_P(TextFile, DecodeTest,
    testing::Values(DecodeCase { "Empty", "", u"" }, DecodeCase { "OnlyUtf8Mark", "\xEF\xBB\xBF", u"" },
        DecodeCase { "OnlyUtf16Marks", "\xFF\xFE", u"" }, DecodeCase { "OnlyUtf16BEMark", "\xFE\xFF", u"" },
        DecodeCase { "Utf8", "\xEF\xBB\xBF\xC5\xA1kola", u"škola" },
        DecodeCase { "Utf8FourBytes", "\xEF\xBB\xBF\xF0\x9F\x98\x80", u"\U0001F600" },
        DecodeCase { "Utf8Noncharacter", "\xEF\xBB\xBF\xEF\xBF\xBF", u"\uFFFF" },
        DecodeCase { "SecondUtf8MarkIsACharacter", "\xEF\xBB\xBF\xEF\xBB\xBF", u"\uFEFF" },
        DecodeCase { "SecondUtf16MarkIsACharacter", "\xFF\xFE\xFF\xFE", u"\uFEFF" },
        DecodeCase { "Utf8LongAscii",
            "\xEF\xBB\xBF"
            "abcdefghijklmnopq\xC3\xA1rstuvwxyz",
            u"abcdefghijklmnopqárstuvwxyz" },
        DecodeCase { "Utf8Invalid",
            "\xEF\xBB\xBF"
            "a\xC3"s,
            u"" },
        DecodeCase { "Utf8InvalidByte",
            "\xEF\xBB\xBF"
            "abcdefghij\xFF"
            "def",
            u"" },
        DecodeCase { "Utf8LoneContinuation",
            "\xEF\xBB\xBF"
            "a\x80",
            u"" },
        DecodeCase { "Utf8Overlong", "\xEF\xBB\xBF\xC0\xAF", u"" },
        DecodeCase { "Utf8OverlongThree", "\xEF\xBB\xBF\xE0\x80\xAF", u"" },
        DecodeCase { "Utf8OverlongFour", "\xEF\xBB\xBF\xF0\x80\x80\xAF", u"" },
        DecodeCase { "Utf8Surrogate", "\xEF\xBB\xBF\xED\xA0\x80", u"" },
        DecodeCase { "Utf8BeyondUnicode", "\xEF\xBB\xBF\xF4\x90\x80\x80", u"" },
        DecodeCase { "Utf8CutAtTheEnd",
            "\xEF\xBB\xBF"
            "a\xE2\x82",
            u"" },
        DecodeCase { "Utf8CutBeforeAscii",
            "\xEF\xBB\xBF\xE2\x82"
            "a",
            u"" },
        DecodeCase { "CutUtf8MarkIsAnsi", "\xEF\xBB", u"ď»" },
        DecodeCase { "Utf16LittleEndian",
            "\xFF\xFE"
            "a\0\x61\x01"s,
            u"aš" },
        DecodeCase { "Utf16OddByteDropped",
            "\xFF\xFE"
            "a\0b"s,
            u"a" },
        DecodeCase { "Utf16BigEndian", "\xFE\xFF\0a\x01\x61"s, u"aš" },
        DecodeCase { "Utf16BigEndianCutAtZeroUnit", "\xFE\xFF\0A\0\0\0B"s, u"A" },
        DecodeCase { "Utf16BigEndianOddByteDropped",
            "\xFE\xFF\0a"
            "b"s,
            u"a" },
        DecodeCase { "Utf16LoneSurrogateKept",
            "\xFF\xFE\0\xD8"
            "a\0"s,
            u"\xD800"
            "a" },
        DecodeCase { "Utf16ZeroBytesOfTwoUnits",
            "\xFF\xFE"
            "A\0\0B"s,
            u"A\u4200" },
        DecodeCase { "Utf32MarkIsUtf16WithNul", "\xFF\xFE\0\0a\0"s, u"" },
        DecodeCase { "Utf16LineBreak",
            "\xFF\xFE"
            "a\0\n\0b\0"s,
            u"a\r\nb" },
        DecodeCase { "AnsiIsTheCodePage", "\x8Akola", u"Škola" },
        DecodeCase { "UnmarkedUtf8IsAnsi", "\xC5\xA1", u"Ĺˇ" },
        DecodeCase { "LineBreaks", "a\nb\rc\r\nd", u"a\r\nb\r\nc\r\nd" },
        DecodeCase { "LfCrIsTwoBreaks", "a\n\rb", u"a\r\n\r\nb" },
        DecodeCase { "BreaksAtBothEnds", "\na\r", u"\r\na\r\n" },
        DecodeCase { "BreakAtTheEndStays", "a\t \n", u"a\t \r\n" },
        DecodeCase { "CrLfAndBlanksUnchanged", "a \t\r\n\r\nb\t \r\n", u"a \t\r\n\r\nb\t \r\n" },
        DecodeCase { "NulAfterABreakToAdd", "a\nb\0\n"s, u"a\r\nb" },
        DecodeCase { "CutAtNul", "A\0B"s, u"A" }, DecodeCase { "NulFirst", "\0A"s, u"" },
        DecodeCase { "CrBeforeNul", "a\r\0\n"s, u"a\r\n" },
        DecodeCase { "Utf8InvalidAfterNul",
            "\xEF\xBB\xBF"
            "a\0\xFF"s,
            u"" },
        DecodeCase { "Utf8ValidAfterNul",
            "\xEF\xBB\xBF"
            "a\0\xC5\xA0"s,
            u"a" }),
    CaseName<DecodeCase>);

// A full stop follows a last character above '.' (U+002E): a letter, a digit, but also '?' or
// '/'; none follows a blank, '!', '-', ')' or a full stop.
TEST(ReportText, FullStopAfterACharacterAboveFullStop)
{
    const std::pair<UnicodeString, UnicodeString> cases[] = {
        { u"Out of memory", u"Out of memory." },
        { u"Error 5", u"Error 5." },
        { u"Done.", u"Done." },
        { u"Really?", u"Really?." },
        { u"In dir/", u"In dir/." },
        { u"Stop!", u"Stop!" },
        { u"(see above)", u"(see above)" },
        { u"Cut -", u"Cut -" },
        { u"Trailing blank ", u"Trailing blank " },
        { u"Příliš", u"Příliš." },
        { u"", u"" },
    };
    for (const auto &[message, text] : cases)
        EXPECT_EQ(ReportText(message), text);
}

// The open error's wording, with the system's reason cut after its last character that is no
// blank, control character or full stop: systems end their texts with any of them.
TEST(FileOpenError, WordingAndReasonCut)
{
    const std::pair<UnicodeString, UnicodeString> cases[] = {
        { u"No such file or directory", u"No such file or directory" },
        { u"The system cannot find the file specified.\r\n", u"The system cannot find the file specified" },
        { u"Soubor nebyl nalezen. \u00A0\u3000", u"Soubor nebyl nalezen" },
        { u"Reason\u0085\u009F\u007F\t", u"Reason" },
        { u"v1.2 ...", u"v1.2" },
        { u"...", u"" },
        { u"", u"" },
    };
    for (const auto &[reason, cut] : cases) {
        EXPECT_EQ(FileOpenError(u"C:\\texty\\t13_Lab1.txt", reason).Message,
            u"Cannot open file \"C:\\texty\\t13_Lab1.txt\". " + cut);
    }
}

// What a screen reader is handed of a loaded explanation: its first 4,096 units, each CR LF
// as LF, also where the cut falls inside a CR LF.
TEST(AnnouncedText, First4096UnitsWithLineFeeds)
{
    const std::u16string longLine(5000, u'x');
    const std::u16string cutLine(4095, u'x');
    const std::pair<std::u16string, UnicodeString> cases[] = {
        { u"", u"" },
        { u"P\u0159\u00EDli\u0161\r\n\r\nk\u016F\u0148\r\n", u"P\u0159\u00EDli\u0161\n\nk\u016F\u0148\n" },
        { longLine, longLine.substr(0, 4096) },
        { u"a\r\n" + longLine, u"a\n" + longLine.substr(0, 4093) },
        { cutLine + u"\r\nz", cutLine },
    };
    for (const auto &[loaded, announced] : cases)
        EXPECT_EQ(AnnouncedText(loaded), announced);
}

constexpr TColor White = clWhite;
constexpr TColor Black = clBlack;
constexpr TColor Red = clRed;
constexpr TColor Blue = ColorFromRGB(0, 0, 255);

using Picture = std::vector<std::string>;

// '.' white, '#' black, 'r' red, '?' anything else.
Picture PictureOf(const TestBitmap &bitmap)
{
    Picture rows;
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::string row;
        for (int x = 0; x < bitmap.Width(); ++x) {
            const TColor pixel = bitmap.Pixel(x, y);
            row += pixel == White ? '.' : pixel == Black ? '#' : pixel == Red ? 'r' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

const Picture Blank { ".......", ".......", ".......", ".......", "......." };

struct ShapeCase
{
    const char *Name;
    int X1, Y1, X2, Y2;
    Picture Expected;
};

class RectangleTest : public testing::TestWithParam<ShapeCase>
{
};

TEST_P(RectangleTest, FillsOutlineAndInside)
{
    const ShapeCase &c = GetParam();
    TestBitmap bitmap(7, 5, clWhite);
    bitmap.Canvas().Brush.Color = clRed;
    bitmap.Canvas().Rectangle(c.X1, c.Y1, c.X2, c.Y2);
    EXPECT_EQ(PictureOf(bitmap), c.Expected);
}

const Picture Framed { ".......", ".####..", ".#rr#..", ".####..", "......." };

INSTANTIATE_TEST_SUITE_P(Canvas, RectangleTest,
    testing::Values(ShapeCase { "TopLeftFirst", 1, 1, 5, 4, Framed },
        ShapeCase { "BottomRightFirst", 5, 4, 1, 1, Framed },
        ShapeCase { "BottomLeftFirst", 1, 4, 5, 1, Framed }, ShapeCase { "ZeroWidth", 3, 1, 3, 4, Blank },
        ShapeCase { "ZeroHeight", 1, 2, 5, 2, Blank },
        ShapeCase { "OnePixelWide", 2, 1, 3, 4, { ".......", "..#....", "..#....", "..#....", "......." } },
        ShapeCase {
            "TwoPixelsSquare", 1, 1, 3, 3, { ".......", ".##....", ".##....", ".......", "......." } },
        ShapeCase { "WholeImage", 0, 0, 7, 5, { "#######", "#rrrrr#", "#rrrrr#", "#rrrrr#", "#######" } },
        ShapeCase { "CutAtTopLeft", -2, -2, 3, 3, { "rr#....", "rr#....", "###....", ".......", "......." } },
        ShapeCase {
            "CutAtBottomRight", 4, 2, 9, 8, { ".......", ".......", "....###", "....#rr", "....#rr" } },
        ShapeCase { "CornersFarOutside", INT_MIN, INT_MIN, INT_MAX, INT_MAX,
            { "rrrrrrr", "rrrrrrr", "rrrrrrr", "rrrrrrr", "rrrrrrr" } },
        ShapeCase { "BesideTheImage", 8, 1, 12, 4, Blank }),
    CaseName<ShapeCase>);

class LineTest : public testing::TestWithParam<ShapeCase>
{
};

TEST_P(LineTest, LeavesOutEndPoint)
{
    const ShapeCase &c = GetParam();
    TestBitmap bitmap(7, 5, clWhite);
    bitmap.Canvas().MoveTo(c.X1, c.Y1);
    bitmap.Canvas().LineTo(c.X2, c.Y2);
    EXPECT_EQ(PictureOf(bitmap), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Canvas, LineTest,
    testing::Values(
        ShapeCase { "Rightwards", 1, 1, 5, 1, { ".......", ".####..", ".......", ".......", "......." } },
        ShapeCase { "Leftwards", 5, 1, 1, 1, { ".......", "..####.", ".......", ".......", "......." } },
        ShapeCase { "Downwards", 1, 0, 1, 4, { ".#.....", ".#.....", ".#.....", ".#.....", "......." } },
        ShapeCase { "Upwards", 1, 4, 1, 0, { ".......", ".#.....", ".#.....", ".#.....", ".#....." } },
        ShapeCase { "Diagonal", 0, 0, 4, 4, { "#......", ".#.....", "..#....", "...#...", "......." } },
        ShapeCase {
            "DiagonalBackwards", 4, 4, 0, 0, { ".......", ".#.....", "..#....", "...#...", "....#.." } },
        ShapeCase { "ZeroLength", 3, 3, 3, 3, Blank },
        ShapeCase { "AcrossFromFarOutside", INT_MIN, 2, INT_MAX, 2,
            { ".......", ".......", "#######", ".......", "......." } },
        ShapeCase { "FromFarOutsideToInside", -1000000, 2, 3, 2,
            { ".......", ".......", "###....", ".......", "......." } },
        ShapeCase { "DiagonalBetweenFarCorners", INT_MIN, INT_MIN, INT_MAX, INT_MAX,
            { "#......", ".#.....", "..#....", "...#...", "....#.." } },
        ShapeCase { "AboveTheImage", 0, -3, 6, -3, Blank }),
    CaseName<ShapeCase>);

// The portable line, for surfaces without one of their own, gives the same pixels.
TEST_P(LineTest, PortableLineAgrees)
{
    const ShapeCase &c = GetParam();
    Picture picture = Blank;
    ForEachLineRun(c.X1, c.Y1, c.X2, c.Y2, 7, 5, [&picture](const PixelArea &run) {
        for (long long y = run.Top; y < run.Bottom; ++y)
            for (long long x = run.Left; x < run.Right; ++x)
                picture[std::size_t(y)][std::size_t(x)] = '#';
    });
    EXPECT_EQ(picture, c.Expected);
}

// The cell's top-left corner is the given point; it is filled opaque in the brush colour and
// the glyphs in the font colour, without shades between the two.
TEST(Canvas, TextOutFillsItsCellOpaque)
{
    for (const auto &[x, y, text] :
        { std::tuple { 2, 3, UnicodeString(u"E") }, std::tuple { 5, 1, UnicodeString(u"sou") } }) {
        TestBitmap bitmap(80, 20, Blue);
        TCanvas &canvas = bitmap.Canvas();
        canvas.Font.Color = clBlack;
        canvas.TextOut(x, y, text);
        const Bounds cell = Drawn(bitmap, Blue);
        EXPECT_EQ(cell.Left, x);
        EXPECT_EQ(cell.Top, y);
        EXPECT_GE(cell.Bottom - cell.Top, 12);
        EXPECT_LE(cell.Bottom - cell.Top, 16);
        for (int py = cell.Top; py < cell.Bottom; ++py)
            for (int px = cell.Left; px < cell.Right; ++px) {
                const TColor pixel = bitmap.Pixel(px, py);
                EXPECT_TRUE(pixel == White || pixel == Black) << px << ", " << py;
            }
        const Bounds ink = Drawn(bitmap, Blue, Black);
        EXPECT_LT(ink.Left, ink.Right);
        // The default font has 11-pixel characters, whose capitals stand 8 pixels high.
        if (text == u"E") {
            EXPECT_EQ(ink.Bottom - ink.Top, 8);
        }
    }
}

TEST(Canvas, TextOutClippedAtEdges)
{
    TestBitmap whole(30, 20, clWhite);
    whole.Canvas().TextOut(3, 4, u"Ab");
    TestBitmap cut(30, 20, clWhite);
    cut.Canvas().TextOut(0, 0, u"Ab");
    TestBitmap shifted(30, 20, clWhite);
    shifted.Canvas().TextOut(-3, -4, u"Ab");
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            EXPECT_EQ(shifted.Pixel(x, y), cut.Pixel(x + 3, y + 4)) << x << ", " << y;
            EXPECT_EQ(cut.Pixel(x, y), whole.Pixel(x + 3, y + 4)) << x << ", " << y;
        }
    // Far outside: nothing drawn, no failure.
    TestBitmap far(30, 20, clWhite);
    far.Canvas().TextOut(INT_MAX, INT_MIN, u"Ab");
    EXPECT_EQ(Drawn(far, White).Right, 0);
}

TEST(Canvas, TextOutAgainReplacesCell)
{
    TestBitmap once(40, 20, clWhite);
    once.Canvas().TextOut(2, 2, u"W");
    TestBitmap twice(40, 20, clWhite);
    twice.Canvas().Font.Color = clRed;
    twice.Canvas().TextOut(2, 2, u"W");
    twice.Canvas().Font.Color = clWindowText;
    twice.Canvas().TextOut(2, 2, u"W");
    EXPECT_EQ(PictureOf(twice), PictureOf(once));
}

// Every logical pixel becomes whole device pixels, none shared with its neighbour: at 1.5 the
// even rows and columns take two device pixels and the odd ones one, so the chart's 713 × 217
// become 1070 × 326.
TEST(Canvas, DeviceEdgesRoundHalfUp)
{
    struct Case
    {
        double Scale;
        long long Logical, Device;
    };

    for (const Case c : { Case { 1, 713, 713 }, Case { 1.5, 713, 1070 }, Case { 1.5, 217, 326 },
             Case { 1.5, 1, 2 }, Case { 1.5, 2, 3 }, Case { 1.5, -1, -1 }, Case { 1.25, 792, 990 },
             Case { 2, 566, 1132 }, Case { 3, 5, 15 } })
        EXPECT_EQ(DeviceEdge(c.Logical, c.Scale), c.Device) << c.Scale << " × " << c.Logical;

    const PixelArea column = DeviceArea({ 100, 157, 105, 187 }, 1.5);
    EXPECT_EQ(column.Left, 150);
    EXPECT_EQ(column.Top, 236);
    EXPECT_EQ(column.Right, 158);
    EXPECT_EQ(column.Bottom, 281);
}

// The application object of the dispatch's test: it records the reports and the handlers done.
class RecordingApplication : public ApplicationBase
{
public:
    void Run() override { }

    void ShowException(const Exception &exception) override { Reports.push_back(exception.Message); }

    std::vector<UnicodeString> Reports;
    int HandlersDone = 0;

private:
    [[noreturn]] void StartFailed() override { std::abort(); }

    void HandlerDone() override { ++HandlersDone; }
};

// What a handler raises reaches the report as the program's exception, and the caller goes on
// with the platform's step after a handler; what is no std::exception goes on to the caller.
TEST(Dispatch, ReportsTheProgramsAndTheStandardExceptions)
{
    struct Case
    {
        std::exception_ptr Raised;
        std::vector<UnicodeString> Reports;
    };

    RecordingApplication application;
    const Case cases[] = {
        { std::make_exception_ptr(EFOpenError(u"Cannot open file \"x\". Gone")),
            { u"Cannot open file \"x\". Gone" } },
        { std::make_exception_ptr(EInvalidOperation(u"Text exceeds memo capacity")),
            { u"Text exceeds memo capacity" } },
        { std::make_exception_ptr(std::bad_alloc()), { u"Out of memory" } },
        { std::make_exception_ptr(std::runtime_error("vector")), { u"vector" } },
        { nullptr, {} },
    };
    for (const Case &c : cases) {
        application.Reports.clear();
        Dispatch(
            [&c](TObject *) {
                if (c.Raised)
                    std::rethrow_exception(c.Raised);
            },
            nullptr);
        EXPECT_EQ(application.Reports, c.Reports);
    }
    EXPECT_EQ(application.HandlersDone, 5);

    EXPECT_THROW(Dispatch(
                     [](TObject *) {
                         throw 42;
                     },
                     nullptr),
        int);
    Dispatch(TNotifyEvent(), nullptr);
    EXPECT_EQ(application.HandlersDone, 5);
}

} // namespace

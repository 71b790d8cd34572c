// The analysis and the chart, the same on every platform: the counts of a table of texts in
// the code pages that matter, the label texts, the chart's description, and the chart's
// pixels drawn through the platform's canvas.

#include "AnalyzeText.h"
#include "DrawHistogram.h"
#include "StartSentenceState.h"
#include "TestBitmap.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <vector>

namespace {

UnicodeString Times(std::size_t count, std::u16string_view piece)
{
    UnicodeString text;
    for (std::size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

const UnicodeString StartSentence(StartSentenceText);

struct CountRow
{
    const char *Name;
    UnicodeString Line;
    unsigned CodePage;
    int Length;
    int Vowels;
    int Consonants;
    int Others;
};

const std::vector<CountRow> CountRows = {
    { "empty line", u"", 1250, 0, 0, 0, 0 },
    { "start sentence", StartSentence, 1250, 73, 26, 36, 11 },
    { "Y and y", u"Yy", 1250, 2, 2, 0, 0 },
    { "a, b and c", u"abc", 1250, 3, 1, 2, 0 },
    { "Y is a vowel, either case", u"AEIOUY aeiouy", 1250, 13, 12, 0, 1 },
    { "300 ASCII letters cut to 255", Times(300, u"b"), 1250, 255, 0, 255, 0 },
    { "Škola in 1250", u"Škola", 1250, 5, 2, 2, 1 },
    { "Czech letters in 1250 are others", u"čřšžůÁ", 1250, 6, 0, 0, 6 },
    { "best fit: à in 1250 is a", u"à", 1250, 1, 1, 0, 0 },
    // Each of the five units is a character of its own: nothing vanishes in the conversion.
    { "joiner and variation selector count as others", u"a\u200Db\uFE0Fc", 1250, 5, 1, 2, 2 },
    { "best fit: Łódź in 1252 keeps its L and z", u"Łódź", 1252, 4, 0, 3, 1 },
    { "best fit: æ and ø in 1250 are a and o", u"æø", 1250, 2, 2, 0, 0 },
    { "digits, blanks, @", u"0123456789 @", 1250, 12, 0, 0, 12 },
    // Folding by 32 moves these onto 0x3B..0x40 and 0x5B..0x5E, next to the letters.
    { "punctuation 0x5B..0x60 and 0x7B..0x7E", u"[\\]^_`{|}~", 1250, 10, 0, 0, 10 },
    { "254 ASCII and a non-BMP character", Times(254, u"x") + u"😀", 1250, 255, 0, 254, 1 },
    // ア is 0x83 0x41 and カ is 0x83 0x4A in 932: their second bytes read as A and J.
    { "double-byte characters in 932", u"アカ", 932, 4, 1, 1, 2 },
    { "255-byte cut inside a character in 932", Times(128, u"ア"), 932, 255, 127, 0, 128 },
    { "Cyrillic in 1251 is others", u"Жук", 1251, 3, 0, 0, 3 },
    { "UTF-8: 200 three-byte characters", Times(200, u"€"), 65001, 0, 0, 0, 0 },
    { "UTF-8: 85 three-byte characters", Times(85, u"€"), 65001, 255, 0, 0, 255 },
};

TEST(AnalyzeText, CountsAndInvariants)
{
    for (const CountRow &row : CountRows) {
        SCOPED_TRACE(row.Name);
        AnalyzeText(row.Line, row.CodePage);
        const TAnalysisState &state = AnalysisState;
        EXPECT_EQ(state.TextLength, row.Length);
        EXPECT_EQ(state.AnalysisText.Length(), row.Length);
        EXPECT_EQ(state.VowelCount, row.Vowels);
        EXPECT_EQ(state.ConsonantCount, row.Consonants);
        EXPECT_EQ(state.TextLength - state.VowelCount - state.ConsonantCount, row.Others);

        const auto &letters = state.LetterCounts;
        EXPECT_EQ(letters[0], 0);
        EXPECT_EQ(std::accumulate(letters.begin() + 1, letters.end(), 0), row.Vowels + row.Consonants);
        EXPECT_EQ(letters[1] + letters[5] + letters[9] + letters[15] + letters[21] + letters[25], row.Vowels);
    }
}

TEST(AnalyzeText, StartSentenceLetterCounts)
{
    AnalyzeText(StartSentence, 1250);
    EXPECT_EQ(AnalysisState.LetterCounts, StartSentenceLetterCounts);
    EXPECT_EQ(AnalysisState.AnalysisText.Bytes(), std::string(StartSentence.begin(), StartSentence.end()));
}

TEST(AnalyzeText, LaterAnalysisKeepsNothingOfEarlier)
{
    AnalyzeText(u"Zzz zzz", 1250);
    AnalysisState.BarStep = 0;
    AnalyzeText(u"a", 1250);
    EXPECT_EQ(AnalysisState.BarStep, 20);
    EXPECT_EQ(AnalysisState.TextLength, 1);
    EXPECT_EQ(AnalysisState.VowelCount, 1);
    EXPECT_EQ(AnalysisState.ConsonantCount, 0);
    EXPECT_EQ(AnalysisState.LetterCounts[26], 0);
    EXPECT_EQ(AnalysisState.LetterCounts[1], 1);
    EXPECT_EQ(AnalysisState.AnalysisText.Bytes(), "a");
}

TEST(AnalyzeText, LabelTexts)
{
    const struct
    {
        const char *Name;
        UnicodeString Line;
        std::array<UnicodeString, 4> Labels;
    } rows[] = {
        { "empty line", u"",
            { u"Počet znaků: 0", u"Počet samohlásek: 0", u"Počet souhlásek: 0", u"Počet jiných znaků: 0" } },
        { "start sentence", StartSentence,
            { u"Počet znaků: 73", u"Počet samohlásek: 26", u"Počet souhlásek: 36",
                u"Počet jiných znaků: 11" } },
        { "300 characters", Times(300, u"-"),
            { u"Počet znaků: 255", u"Počet samohlásek: 0", u"Počet souhlásek: 0",
                u"Počet jiných znaků: 255" } },
    };

    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_TRUE(AnalyzeText(row.Line, 1250) == row.Labels);
    }
}

TEST(AnalyzeText, ChartDescription)
{
    const struct
    {
        const char *Name;
        UnicodeString Line;
        UnicodeString Description;
    } rows[] = {
        { "empty line", u"", u"Výskyty písmen: žádné. Samohlásek celkem 0, souhlásek celkem 0." },
        { "no letters, only others", u"čř 123",
            u"Výskyty písmen: žádné. Samohlásek celkem 0, souhlásek celkem 0." },
        { "start sentence, letters in alphabetical order", StartSentence,
            u"Výskyty písmen: A 4, B 1, C 2, D 1, E 10, I 5, K 5, L 2, M 1, N 3, O 3, R 2, S 2, T 8, U 2, "
            u"V 2, X 2, Y 2, Z 5. Samohlásek celkem 26, souhlásek celkem 36." },
        { "A and Z, either case, counted together", u"zZa",
            u"Výskyty písmen: A 1, Z 2. Samohlásek celkem 1, souhlásek celkem 2." },
        { "counts above 9 and past the 255-byte cut", Times(300, u"q"),
            u"Výskyty písmen: Q 255. Samohlásek celkem 0, souhlásek celkem 255." },
    };

    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        AnalyzeText(row.Line, 1250);
        EXPECT_TRUE(ChartDescription(AnalysisState) == row.Description);
    }
}

TEST(ToSingleByteText, CutsConvertsAndFails)
{
    const std::string euros = [] {
        std::string bytes;
        for (int i = 0; i < 85; ++i)
            bytes += "\xE2\x82\xAC";
        return bytes;
    }();

    const struct
    {
        const char *Name;
        UnicodeString Text;
        unsigned CodePage;
        std::string Bytes;
    } rows[] = {
        { "empty", u"", 1250, "" },
        { "Škola in 1250", u"Škola", 1250, "\x8Akola" },
        { "300 ASCII characters", Times(300, u"q"), 1250, std::string(255, 'q') },
        { "cut inside a double-byte character", Times(254, u"x") + u"日", 932,
            std::string(254, 'x') + '\x93' },
        { "UTF-8: 511 bytes convert", Times(170, u"€") + u"a", 65001, euros },
        { "UTF-8: 512 bytes fail", Times(170, u"€") + u"ab", 65001, "" },
        { "unknown code page", u"abc", 12345, "" },
    };

    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(ToSingleByteText(row.Text, row.CodePage), row.Bytes);
    }
}

// The cut at 255 units can leave half of a pair. What the code page makes of it is the
// system's: a default character, or (Windows in UTF-8) the replacement character's bytes; in
// either case the byte is no letter, and the whole pair, whose form begins with 0xF0, is not
// converted.
TEST(ToSingleByteText, CutPairIsOtherCharacter)
{
    AnalyzeText(Times(254, u"x") + u"😀", 65001);
    const std::string_view bytes = AnalysisState.AnalysisText.Bytes();
    ASSERT_EQ(bytes.size(), 255U);
    EXPECT_EQ(bytes.substr(0, 254), std::string(254, 'x'));
    EXPECT_NE(bytes[254], '\xF0');
    EXPECT_EQ(AnalysisState.ConsonantCount, 254);
    EXPECT_EQ(AnalysisState.VowelCount, 0);
}

// The chart as the button draws it, W = 713 and H = 217: the clearing rectangle first, over a
// bitmap that is blue until then.
constexpr int Width = 713;
constexpr int Height = 217;
constexpr int Baseline = 187;
constexpr int TextTop = 197;
constexpr TColor Blue = ColorFromRGB(0, 0, 255);

TAnalysisState State(std::initializer_list<std::pair<char, int>> letters, int vowels, int consonants)
{
    TAnalysisState state;
    state.BarStep = 20;
    for (const auto &[letter, count] : letters)
        state.LetterCounts[letter - 'A' + 1] = count;
    state.VowelCount = vowels;
    state.ConsonantCount = consonants;
    return state;
}

void DrawChart(TCanvas &canvas, const TAnalysisState &state)
{
    canvas.Rectangle(0, 0, Width, Height);
    DrawHistogram(state, canvas, Width, Height);
}

std::unique_ptr<TestBitmap> Chart(const TAnalysisState &state)
{
    auto bitmap = std::make_unique<TestBitmap>(Width, Height, Blue);
    DrawChart(bitmap->Canvas(), state);
    return bitmap;
}

// One character per pixel of the area: '#' black, 'r' red, '.' white, '?' anything else.
std::vector<std::string> Picture(const TestBitmap &bitmap, int left, int top, int width, int height)
{
    std::vector<std::string> rows;
    for (int y = top; y < top + height; ++y) {
        std::string row;
        for (int x = left; x < left + width; ++x) {
            const TColor pixel = bitmap.Pixel(x, y);
            row += pixel == clBlack ? '#' : pixel == clRed ? 'r' : pixel == clWhite ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// A column five pixels wide from top down to the row above the baseline: black outline,
// inside in the given colour, white above it and beside it.
bool IsColumn(const TestBitmap &chart, int left, int top, TColor inside)
{
    for (int y = top; y < Baseline; ++y) {
        for (int x = left - 1; x <= left + 5; ++x) {
            const bool outline = x == left || x == left + 4 || y == top || y == Baseline - 1;
            const TColor expected = x < left || x > left + 4 ? clWhite : outline ? clBlack : inside;
            if (chart.Pixel(x, y) != expected)
                return false;
        }
    }
    for (int x = left; x <= left + 4; ++x)
        if (chart.Pixel(x, top - 1) != clWhite)
            return false;
    return true;
}

bool SameArea(const TestBitmap &a, int ax, int ay, const TestBitmap &b, int width, int height)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (a.Pixel(ax + x, ay + y) != b.Pixel(x, y))
                return false;
    return true;
}

TEST(DrawHistogram, FirstClickPicture)
{
    const auto chart = Chart(StartSentenceState());
    for (int x = 0; x < Width; ++x) {
        ASSERT_EQ(chart->Pixel(x, 0), clBlack);
        ASSERT_EQ(chart->Pixel(x, Height - 1), clBlack);
        ASSERT_EQ(chart->Pixel(x, Baseline), clBlack);
    }
    for (int y = 0; y < Height; ++y) {
        ASSERT_EQ(chart->Pixel(0, y), clBlack);
        ASSERT_EQ(chart->Pixel(Width - 1, y), clBlack);
    }
    EXPECT_TRUE(IsColumn(*chart, 100, 157, clRed));
    EXPECT_TRUE(IsColumn(*chart, 540, 109, clWhite));
    EXPECT_TRUE(IsColumn(*chart, 560, 79, clWhite));
}

const std::pair<const char *, TAnalysisState> ChartRows[] = {
    { "start sentence", StartSentenceState() },
    { "empty text", State({}, 0, 0) },
    { "one Z", State({ { 'Z', 1 } }, 0, 1) },
};

// Each column is where its count puts it, and nothing else lies above the baseline.
TEST(DrawHistogram, ColumnsStandOnBaseline)
{
    for (const auto &[name, state] : ChartRows) {
        SCOPED_TRACE(name);
        const auto chart = Chart(state);
        std::vector<std::array<int, 3>> columns; // left, top, bottom
        for (int k = 1; k <= 28; ++k) {
            const int count = k <= 26 ? state.LetterCounts[k]
                : k == 27             ? state.VowelCount
                                      : state.ConsonantCount;
            if (count == 0)
                continue;
            const int top = Baseline - 3 * count;
            EXPECT_TRUE(IsColumn(*chart, 20 * k, top, k <= 26 ? clRed : clWhite)) << "column " << k;
            columns.push_back({ 20 * k, top, Baseline - 1 });
        }
        for (int y = 1; y < Baseline; ++y) {
            for (int x = 1; x < Width - 1; ++x) {
                const bool inColumn = std::any_of(columns.begin(), columns.end(), [x, y](const auto &c) {
                    return x >= c[0] && x <= c[0] + 4 && y >= c[1] && y <= c[2];
                });
                if (!inColumn) {
                    ASSERT_EQ(chart->Pixel(x, y), clWhite) << "stray pixel at " << x << ", " << y;
                }
            }
        }
    }
}

// Each text's cell has its top-left corner at y = 197 and the column's left edge, as the text
// drawn alone at the corner of a white bitmap; "sou" covers the end of "sam".
TEST(DrawHistogram, TextsUnderColumns)
{
    const auto reference = [](const UnicodeString &text, int width) {
        auto bitmap = std::make_unique<TestBitmap>(width, Height - 1 - TextTop, clWhite);
        bitmap->Canvas().TextOut(0, 0, text);
        return bitmap;
    };
    const int textHeight = Height - 1 - TextTop;
    for (const auto &[name, state] : ChartRows) {
        SCOPED_TRACE(name);
        const auto chart = Chart(state);
        for (const std::string &row : Picture(*chart, 1, Baseline + 1, Width - 2, TextTop - Baseline - 1))
            EXPECT_EQ(row, std::string(Width - 2, '.'));
        const auto blank = reference(u"", 20);
        for (int k = 1; k <= 26; ++k) {
            const UnicodeString letter(1, char16_t(u'A' + k - 1));
            const auto glyph = reference(letter, 20);
            EXPECT_FALSE(SameArea(*glyph, 0, 0, *blank, 20, textHeight)) << "letter " << k;
            EXPECT_TRUE(SameArea(*chart, 20 * k, TextTop, *glyph, 20, textHeight)) << "letter " << k;
        }
        EXPECT_TRUE(SameArea(*chart, 540, TextTop, *reference(u"sam", 20), 20, textHeight));
        EXPECT_TRUE(SameArea(*chart, 560, TextTop, *reference(u"sou", 40), 40, textHeight));
    }
}

TEST(DrawHistogram, ColumnEnds)
{
    const struct
    {
        const char *Name;
        int Count;
        int Top;
        std::vector<std::string> Rows;
    } rows[] = {
        // Around the column of A, x = 19 to 25.
        { "one occurrence", 1, 183, { ".......", ".#####.", ".#rrr#.", ".#####.", "#######" } },
        { "62 occurrences reach the row under the frame", 62, 0, { "#######", ".#####.", ".#rrr#." } },
        { "63 occurrences cover the frame", 63, 0, { "##rrr##", ".#rrr#.", ".#rrr#." } },
        { "255 occurrences cover the frame", 255, 0, { "##rrr##", ".#rrr#.", ".#rrr#." } },
    };

    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        const auto chart = Chart(State({ { 'A', row.Count } }, row.Count, 0));
        EXPECT_EQ(Picture(*chart, 19, row.Top, 7, int(row.Rows.size())), row.Rows);
    }
}

// The clearing rectangle leaves nothing of the chart before, and the chart leaves the brush
// white for it.
TEST(DrawHistogram, SecondDrawingEqualsFirst)
{
    const TAnalysisState other = State({ { 'A', 1 }, { 'H', 1 }, { 'J', 1 }, { 'O', 1 } }, 2, 2);
    TestBitmap bitmap(Width, Height, Blue);
    DrawChart(bitmap.Canvas(), StartSentenceState());
    DrawChart(bitmap.Canvas(), other);
    EXPECT_TRUE(SameArea(bitmap, 0, 0, *Chart(other), Width, Height));
    EXPECT_EQ(bitmap.Canvas().Brush.Color, clWhite);
}

} // namespace

#include "DrawHistogram.h"
#include "FontFace.h"
#include "TestSupport.h"

#include <QFontMetrics>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(TAnalysisState)

namespace {

constexpr int Width = 713;
constexpr int Height = 217;
constexpr int Baseline = 187;
constexpr int TextTop = 197;
constexpr QRgb Blue = qRgb(0, 0, 255);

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

// The sentence with which the edit box starts.
TAnalysisState StartSentenceState()
{
    TAnalysisState state = State({}, StartSentenceVowels, StartSentenceConsonants);
    state.LetterCounts = StartSentenceLetterCounts;
    return state;
}

// As a click on the button draws it: the clearing rectangle first, over an image that is
// blue until then.
void DrawChart(TCanvas &canvas, const TAnalysisState &state)
{
    canvas.Rectangle(0, 0, Width, Height);
    DrawHistogram(state, canvas, Width, Height);
}

QImage Chart(const TAnalysisState &state)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Blue);
    TCanvas canvas(&image);
    DrawChart(canvas, state);
    return image;
}

// A column five pixels wide from top down to the row above the baseline: black outline,
// inside in the given colour, white above it and beside it.
bool IsColumn(const QImage &image, int left, int top, QRgb inside)
{
    for (int y = top; y < Baseline; ++y) {
        for (int x = left - 1; x <= left + 5; ++x) {
            const bool outline = x == left || x == left + 4 || y == top || y == Baseline - 1;
            const QRgb expected = x < left || x > left + 4 ? clWhite : outline ? clBlack : inside;
            if (image.pixel(x, y) != expected)
                return false;
        }
    }
    for (int x = left; x <= left + 4; ++x)
        if (image.pixel(x, top - 1) != clWhite)
            return false;
    return true;
}

// The letter or text as drawn alone at the top-left corner of a white image.
QImage Reference(const QString &text, int width)
{
    QImage image(width, Height - 1 - TextTop, QImage::Format_RGB32);
    image.fill(clWhite);
    TCanvas(&image).TextOut(0, 0, ToUnicodeString(text));
    return image;
}

} // namespace

class TestHistogram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void FirstClickPicture();
    void ColumnsStandOnBaseline_data();
    void ColumnsStandOnBaseline();
    void TextsUnderColumns_data();
    void TextsUnderColumns();
    void ColumnEnds_data();
    void ColumnEnds();
    void SecondDrawingEqualsFirst();
    void ScaledChartKeepsLogicalPixels_data();
    void ScaledChartKeepsLogicalPixels();
};

void TestHistogram::FirstClickPicture()
{
    const QImage chart = Chart(StartSentenceState());

    for (int x = 0; x < Width; ++x) {
        QCOMPARE(chart.pixel(x, 0), clBlack);
        QCOMPARE(chart.pixel(x, Height - 1), clBlack);
        QCOMPARE(chart.pixel(x, Baseline), clBlack);
    }
    for (int y = 0; y < Height; ++y) {
        QCOMPARE(chart.pixel(0, y), clBlack);
        QCOMPARE(chart.pixel(Width - 1, y), clBlack);
    }
    QVERIFY(IsColumn(chart, 100, 157, clRed));
    QVERIFY(IsColumn(chart, 540, 109, clWhite));
    QVERIFY(IsColumn(chart, 560, 79, clWhite));
}

void TestHistogram::ColumnsStandOnBaseline_data()
{
    QTest::addColumn<TAnalysisState>("state");

    QTest::newRow("start sentence") << StartSentenceState();
    QTest::newRow("empty text") << State({}, 0, 0);
    QTest::newRow("one Z") << State({ { 'Z', 1 } }, 0, 1);
}

// Each column is where its count puts it, and nothing else lies above the baseline.
void TestHistogram::ColumnsStandOnBaseline()
{
    QFETCH(TAnalysisState, state);
    const QImage chart = Chart(state);

    QList<QRect> columns;
    for (int k = 1; k <= 28; ++k) {
        const int count = k <= 26 ? state.LetterCounts[k] : k == 27 ? state.VowelCount : state.ConsonantCount;
        if (count == 0)
            continue;
        const int top = Baseline - 3 * count;
        QVERIFY2(IsColumn(chart, 20 * k, top, k <= 26 ? clRed : clWhite), qPrintable(QString::number(k)));
        columns.append(QRect(QPoint(20 * k, top), QPoint(20 * k + 4, Baseline - 1)));
    }
    for (int y = 1; y < Baseline; ++y) {
        for (int x = 1; x < Width - 1; ++x) {
            const bool inColumn = std::any_of(columns.begin(), columns.end(), [x, y](const QRect &r) {
                return r.contains(x, y);
            });
            if (!inColumn && chart.pixel(x, y) != clWhite)
                QFAIL(qPrintable(u"stray pixel at (%1, %2)"_s.arg(x).arg(y)));
        }
    }
}

void TestHistogram::TextsUnderColumns_data()
{
    ColumnsStandOnBaseline_data();
}

// Each text's cell has its top-left corner at y = 197 and the column's left edge; "sou"
// covers the end of "sam".
void TestHistogram::TextsUnderColumns()
{
    QFETCH(TAnalysisState, state);
    const QImage chart = Chart(state);

    QCOMPARE(Picture(chart, QRect(1, Baseline + 1, Width - 2, TextTop - Baseline - 1)).join(QString()),
        QString(QChar(u'.')).repeated((Width - 2) * (TextTop - Baseline - 1)));
    for (int k = 1; k <= 26; ++k) {
        const QString letter(QChar(u'A' + k - 1));
        const QImage reference = Reference(letter, 20);
        QVERIFY(reference != Reference(QString(), 20));
        QVERIFY2(chart.copy(20 * k, TextTop, 20, reference.height()) == reference, qPrintable(letter));
    }
    const QImage sam = Reference(u"sam"_s, 20);
    QVERIFY(chart.copy(540, TextTop, sam.width(), sam.height()) == sam);
    const QImage sou = Reference(u"sou"_s, 40);
    QVERIFY(chart.copy(560, TextTop, sou.width(), sou.height()) == sou);
}

void TestHistogram::ColumnEnds_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QStringList>("picture");

    // Around the column of A, x = 19 to 25.
    QTest::newRow("one occurrence") << 1 << QRect(19, 183, 7, 5)
                                    << QStringList { u"......."_s, u".#####."_s, u".#rrr#."_s, u".#####."_s,
                                           u"#######"_s };
    QTest::newRow("62 occurrences reach the row under the frame")
        << 62 << QRect(19, 0, 7, 3) << QStringList { u"#######"_s, u".#####."_s, u".#rrr#."_s };
    QTest::newRow("63 occurrences cover the frame")
        << 63 << QRect(19, 0, 7, 3) << QStringList { u"##rrr##"_s, u".#rrr#."_s, u".#rrr#."_s };
    QTest::newRow("255 occurrences cover the frame")
        << 255 << QRect(19, 0, 7, 3) << QStringList { u"##rrr##"_s, u".#rrr#."_s, u".#rrr#."_s };
}

void TestHistogram::ColumnEnds()
{
    QFETCH(int, count);
    QFETCH(QRect, area);
    QFETCH(QStringList, picture);

    QCOMPARE(Picture(Chart(State({ { 'A', count } }, count, 0)), area), picture);
}

// The clearing rectangle leaves nothing of the chart before, and the chart leaves the brush
// white for it.
void TestHistogram::SecondDrawingEqualsFirst()
{
    const TAnalysisState other = State({ { 'A', 1 }, { 'H', 1 }, { 'J', 1 }, { 'O', 1 } }, 2, 2);

    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Blue);
    TCanvas canvas(&image);
    DrawChart(canvas, StartSentenceState());
    DrawChart(canvas, other);

    QVERIFY(image == Chart(other));
    QCOMPARE(canvas.Brush.Color, clWhite);
}

void TestHistogram::ScaledChartKeepsLogicalPixels_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::newRow("scale 2") << qreal(2);
    QTest::newRow("scale 1.5") << qreal(1.5);
    QTest::newRow("scale 3") << qreal(3);
}

// On a screen with a device pixel ratio every logical pixel of the frame, the columns and the
// baseline covers exactly its device pixels, in the colour that it has at scale 1; the texts
// are drawn at the device's resolution, not as blocks of enlarged pixels.
void TestHistogram::ScaledChartKeepsLogicalPixels()
{
    QFETCH(qreal, scale);
    const QImage logical = Chart(StartSentenceState());
    QImage device(int(TCanvas::DeviceEdge(Width, scale)), int(TCanvas::DeviceEdge(Height, scale)),
        QImage::Format_RGB32);
    device.setDevicePixelRatio(scale);
    device.fill(Blue);
    TCanvas canvas(&device);
    DrawChart(canvas, StartSentenceState());

    const int textBottom = TextTop + QFontMetrics(FontFace(u"Tahoma"_s, 11)).height();
    bool finerGlyphs = false;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const QSet<QRgb> found = ColoursIn(device, DeviceRect(QRect(x, y, 1, 1), scale));
            const bool inText = y >= TextTop && y < textBottom && x > 0 && x < Width - 1;
            if (!inText) {
                QVERIFY2(
                    found == QSet<QRgb> { logical.pixel(x, y) }, qPrintable(u"at %1, %2"_s.arg(x).arg(y)));
            } else if (found.size() > 1) {
                finerGlyphs = true;
            }
        }
    }
    QVERIFY(finerGlyphs);
}

QTEST_MAIN(TestHistogram)
#include "tst_histogram.moc"

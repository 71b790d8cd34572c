// The credit line on the real main window. Pixels are read from the window's backing store,
// which holds what the screen shows (the offscreen platform grabs a window from it).
// QWidget::grab would not do: it renders every widget afresh, which, like any repaint, shows
// the window without the line.

#include "Credit.h"
#include "Random.h"
#include "TApplication.h"
#include "TForm1.h"
#include "TestSupport.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QScreen>
#include <QSet>
#include <QTest>

#include <cmath>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr quint32 Seed = 20261215;
constexpr int Pitch = 13;
constexpr int MemoBottom = 557; // Memo1 covers the rows 312 to 557 of the client area

int CellHeight()
{
    QFont font(u"Courier New"_s);
    font.setPixelSize(11);
    return QFontMetrics(font).height();
}

// The part of a cell on the line at 800 x 600 that is not behind Memo1.
QRect BelowMemo(QRect cell)
{
    cell.setTop(MemoBottom + 1);
    return cell;
}

QImage Screen()
{
    return Form1->screen()->grabWindow(Form1->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The smallest rectangle that holds every pixel that differs between the two images.
QRect Difference(const QImage &before, const QImage &after)
{
    QRect changed;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
        }
    }
    return changed;
}

// The contrast ratio of two colours, as the accessibility guidelines define it: 1 to 21.
double Contrast(QRgb first, QRgb second)
{
    auto luminance = [](QRgb colour) {
        auto channel = [](int value) {
            const double c = value / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour))
            + 0.0722 * channel(qBlue(colour));
    };
    const double a = luminance(first);
    const double b = luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The highest contrast of any pixel of the area against the background: that of the text's
// full glyph pixels, whatever the smoothing of their edges.
double TextContrast(const QImage &image, const QRect &area, QRgb background)
{
    double best = 1;
    for (const QRgb colour : ColoursIn(image, area))
        best = std::max(best, Contrast(colour, background));
    return best;
}

// Records the areas that the canvas's layer paints.
class PaintLog : public QObject
{
public:
    QList<QRegion> Regions;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            Regions.append(static_cast<QPaintEvent *>(event)->region());
        return false;
    }
};

// Ticks once and yields the area that the tick painted: its cell, less what lies behind the
// controls above the canvas's layer.
QRect TickedCell(PaintLog &log)
{
    log.Regions.clear();
    StepCredit();
    if (log.Regions.size() != 1 || log.Regions.first().rectCount() != 1)
        return {};
    return log.Regions.first().boundingRect();
}

} // namespace

class TestCredit : public QObject
{
    Q_OBJECT

private:
    void SetOuterSize(int width, int height);
    int FirstRandom(quint32 seed);

    std::unique_ptr<TApplication> ApplicationObject;
    TNotifyEvent Tick; // Timer1's handler, taken off the timer
    QStringList Reports;
    PaintLog Log;

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void TimerDrawsTheLine();
    void Positions_data();
    void Positions();
    void FirstTickTakesNoRandomNumber();
    void Passes();
    void MemoHidesTopRows();
    void RepaintWipesLine();
    void TicksWhileHiddenLeaveNoTrace();
    void ControlUnderneathRepaints();
    void SeedDiffersEachRun();
    void PaletteGivesReadableWindow_data();
    void PaletteGivesReadableWindow();
};

void TestCredit::SetOuterSize(int width, int height)
{
    Form1->SetWidth(width);
    Form1->SetHeight(height);
    QTRY_COMPARE(QSize(Form1->Width(), Form1->Height()), QSize(width, height));
    // Show the whole window afresh now, so that no pending repaint wipes a cell later.
    QCoreApplication::processEvents();
    Form1->repaint();
}

int TestCredit::FirstRandom(quint32 seed)
{
    RandSeed(seed);
    const int value = Random(256);
    RandSeed(seed);
    return value;
}

void TestCredit::initTestCase()
{
    ApplicationObject = std::make_unique<TApplication>();
    Application->ReportSink = [this](const QString &text, const QString &) {
        Reports.append(text);
    };
    Application->CreateForm(Form1);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    Tick = std::exchange(Form1->Timer1->OnTimer, nullptr);
    Form1->Canvas->Overlay()->installEventFilter(&Log);
}

// Each test starts from the state of program start, on a window of 800 x 600 whose ticks are
// driven by the test alone.
void TestCredit::init()
{
    CreditPos = 0;
    Form1->Canvas->Font.Color = clWindowText;
    RandSeed(Seed);
    SetOuterSize(800, 600);
    Log.Regions.clear();
    Reports.clear();
}

void TestCredit::cleanupTestCase()
{
    ApplicationObject.reset();
}

void TestCredit::TimerDrawsTheLine()
{
    QVERIFY(Tick);
    Dispatch(Tick, Form1->Timer1);
    Dispatch(Tick, Form1->Timer1);
    QCOMPARE(CreditPos, 2);
    QCOMPARE(Log.Regions.size(), 2);
}

void TestCredit::Positions_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("firstX");
    QTest::addColumn<int>("y");
    QTest::newRow("800 x 600") << 800 << 600 << 263 << 555;
    QTest::newRow("odd width rounds down") << 801 << 600 << 263 << 555;
    QTest::newRow("larger window, line clear of the memo") << 1000 << 700 << 363 << 655;
}

// Every position has a cell of its own on a pitch of 13 pixels, and a tick changes nothing on
// the screen but that cell.
void TestCredit::Positions()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, firstX);
    QFETCH(int, y);
    SetOuterSize(width, height);

    for (int position = 1; position <= 20; ++position) {
        const QImage before = Screen();
        const QRect cell = TickedCell(Log);
        QCOMPARE(CreditPos, position);
        const int x = firstX + Pitch * (position - 1);
        QCOMPARE(cell.left(), x);
        QCOMPARE(cell.bottom(), y + CellHeight() - 1);
        QVERIFY(QRect(x, y, Pitch, CellHeight()).contains(cell));
        const QRect changed = Difference(before, Screen());
        QVERIFY(changed.isNull() || cell.contains(changed));
    }
}

// Position 1 is a blank: the first tick draws an empty cell in the window's colour, in the
// font's own colour, and leaves the random generator alone.
void TestCredit::FirstTickTakesNoRandomNumber()
{
    const int expected = FirstRandom(Seed);
    const QRect cell = TickedCell(Log);
    QCOMPARE(CreditPos, 1);
    QCOMPARE(cell.left(), 263);
    QCOMPARE(cell.bottom(), 555 + CellHeight() - 1);
    QCOMPARE(ColoursIn(Screen(), BelowMemo(cell)), QSet<QRgb> { ColorToRGB(clBtnFace) });
    QCOMPARE(Form1->Canvas->Font.Color, clWindowText);
    QCOMPARE(Random(256), expected);
}

// The first pass is drawn in the window's text colour; each later pass takes one random
// number as it wraps and draws from position 1 on in the new shade, while the positions not
// yet reached keep the shade of the pass before.
void TestCredit::Passes()
{
    RandSeed(Seed);
    const int first = Random(256);
    const int second = Random(256);
    const int third = Random(256);
    QVERIFY(first != 0 && first != second); // the shades must be told apart from black and each other
    RandSeed(Seed);

    QRect cells[21];
    for (int tick = 1; tick <= 60; ++tick) {
        const QRect cell = TickedCell(Log);
        const int position = (tick - 1) % 20 + 1;
        QCOMPARE(CreditPos, position);
        if (tick <= 20)
            cells[position] = cell;
        else
            QCOMPARE(cell, cells[position]);
        const TColor shade = tick <= 20 ? clWindowText : qRgb(tick <= 40 ? first : second, 0, 0);
        QCOMPARE(Form1->Canvas->Font.Color, shade);

        if (tick == 22) {
            // The copyright sign shows the new shade, the T of the name still the old colour.
            const QImage screen = Screen();
            QCOMPARE(ColoursIn(screen, BelowMemo(cells[2])),
                (QSet<QRgb> { ColorToRGB(clBtnFace), qRgb(first, 0, 0) }));
            QCOMPARE(ColoursIn(screen, BelowMemo(cells[4])),
                (QSet<QRgb> { ColorToRGB(clBtnFace), ColorToRGB(clWindowText) }));
        }
    }
    QCOMPARE(Random(256), third);
}

// Memo1 covers the rows 312 to 557; the line starts at row 555, so the top three rows of each
// cell stay behind the memo.
void TestCredit::MemoHidesTopRows()
{
    for (int tick = 1; tick < 4; ++tick)
        StepCredit();
    const QImage before = Screen();
    const QRect cell = TickedCell(Log); // the T of the name
    const QImage after = Screen();

    const QRect hidden(cell.left(), 555, cell.width(), MemoBottom - 555 + 1);
    QCOMPARE(after.copy(hidden), before.copy(hidden));
    QCOMPARE(
        ColoursIn(after, BelowMemo(cell)), (QSet<QRgb> { ColorToRGB(clBtnFace), ColorToRGB(clWindowText) }));
}

// A repaint of the window shows it without the line; the next pass draws it whole again.
void TestCredit::RepaintWipesLine()
{
    QRect line;
    for (int tick = 1; tick <= 20; ++tick)
        line |= TickedCell(Log);
    const QRect visible = BelowMemo(line);
    QVERIFY(ColoursIn(Screen(), visible).contains(ColorToRGB(clWindowText)));

    Form1->repaint();
    QCOMPARE(ColoursIn(Screen(), visible), QSet<QRgb> { ColorToRGB(clBtnFace) });

    for (int tick = 1; tick <= 20; ++tick)
        StepCredit();
    QVERIFY(ColoursIn(Screen(), visible).contains(qRgb(FirstRandom(Seed), 0, 0)));
}

// As at start-up, before the window is shown: the line moves on, and nothing of it shows.
void TestCredit::TicksWhileHiddenLeaveNoTrace()
{
    Form1->hide();
    StepCredit();
    StepCredit();
    Log.Regions.clear();
    Form1->show();
    QTRY_VERIFY(!Log.Regions.isEmpty()); // the window's first paint after showing
    QCOMPARE(CreditPos, 2);

    const QRect line(263, MemoBottom + 1, 20 * Pitch, 555 + CellHeight() - MemoBottom - 1);
    QCOMPARE(ColoursIn(Screen(), line), QSet<QRgb> { ColorToRGB(clBtnFace) });
}

// Labels and the image lie under the canvas's layer: what is drawn over a label goes when
// the label repaints, and clicks pass through the layer to the image.
void TestCredit::ControlUnderneathRepaints()
{
    TLabel *label = Form1->Label1;
    label->SetVisible(true);
    QCoreApplication::processEvents();
    Form1->Canvas->Font.Color = clRed;
    Form1->Canvas->TextOut(label->x(), label->y(), u"W");
    QVERIFY(ColoursIn(Screen(), label->geometry()).contains(clRed));

    label->SetCaption(u"Label1 again"_s);
    QCoreApplication::processEvents();
    QVERIFY(!ColoursIn(Screen(), label->geometry()).contains(clRed));
    label->SetVisible(false);

    // Image1's click loads a text that the test folder lacks: its report shows the click arrived.
    QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, Form1->Image1->geometry().center());
    QCOMPARE(Reports.size(), 1);
    QVERIFY(Reports.first().contains(u"t13_Img1.txt"_s));
}

// The application seeds the generator from a clock; two seedings must not repeat a sequence.
void TestCredit::SeedDiffersEachRun()
{
    auto sequence = [] {
        Randomize();
        QList<int> values;
        for (int i = 0; i < 8; ++i)
            values.append(Random(256));
        return values;
    };
    const QList<int> first = sequence();
    QVERIFY(sequence() != first);
}

void TestCredit::PaletteGivesReadableWindow_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("text");
    QTest::newRow("dark") << QColor(53, 53, 53) << QColor(Qt::white);
    QTest::newRow("dark blue-grey") << QColor(0x20, 0x23, 0x26) << QColor(0xfc, 0xfc, 0xfc);
    QTest::newRow("high contrast, yellow on black") << QColor(Qt::black) << QColor(Qt::yellow);
    QTest::newRow("high contrast, black on white") << QColor(Qt::white) << QColor(Qt::black);
}

// Under a palette of the user's the window takes its background and text colours from it, so
// that the labels and the credit line's first pass stay readable (contrast at least 4.5 : 1),
// while the chart keeps its own colours. The palette changes while the window is shown.
void TestCredit::PaletteGivesReadableWindow()
{
    QFETCH(QColor, window);
    QFETCH(QColor, text);
    const QPalette stock = QGuiApplication::palette();
    QPalette palette(stock);
    for (QPalette::ColorRole role : { QPalette::Window, QPalette::Button, QPalette::Base })
        palette.setColor(role, window);
    for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::ButtonText, QPalette::Text })
        palette.setColor(role, text);
    QApplication::setPalette(palette);
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QCoreApplication::processEvents();
    Form1->repaint();
    QRect line;
    for (int tick = 1; tick <= 20; ++tick)
        line |= TickedCell(Log);
    const QImage screen = Screen();
    QApplication::setPalette(stock);

    const QRgb background = window.rgb();
    QCOMPARE(screen.pixel(5, 5), background);
    for (const TLabel *label : { Form1->Label1, Form1->Label2, Form1->Label3, Form1->Label4 }) {
        const double contrast = TextContrast(screen, label->geometry(), background);
        QVERIFY2(contrast >= 4.5, qPrintable(u"%1: %2"_s.arg(label->text()).arg(contrast)));
    }
    const QSet<QRgb> credit = ColoursIn(screen, BelowMemo(line));
    QCOMPARE(credit, (QSet<QRgb> { background, text.rgb() }));
    QVERIFY(Contrast(background, text.rgb()) >= 4.5);

    // Black letters on the white chart, the E column red, as in any palette.
    const QPoint chart = Form1->Image1->pos();
    QCOMPARE(
        ColoursIn(screen, QRect(chart + QPoint(20, 197), QSize(500, 11))), (QSet<QRgb> { clBlack, clWhite }));
    QCOMPARE(screen.pixel(chart + QPoint(102, 170)), clRed);
}

QTEST_MAIN(TestCredit)
#include "tst_credit.moc"

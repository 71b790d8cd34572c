// A long run of the main window in one process (offscreen unless another platform is asked
// for): presses of Button1 with random texts from every class of code point, lone surrogates
// included, a few presses with 1 MB texts, loads of the explanation texts that alternate
// between good, missing and broken files, and ticks of the credit animation. It checks what
// each step must leave behind, and prints the heap in use after a warm-up and at the end
// (the goal is no growth beyond 1 %); the exit code is 1 when a check fails or the goal is missed.
// Usage: longrun_window [PRESSES]   (10000 by default; loads are a tenth of that, ticks as many)

#include "AnalysisState.h"
#include "Credit.h"
#include "TApplication.h"
#include "TForm1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct Round
{
    int Presses;
    int BigPresses;
    int Loads;
    int Ticks;
    bool Shuffled; // texts picked at random from the pool, else each in turn
};

// Ranges of code points, one for each kind of character a text may hold: controls, scripts
// written either way, combining marks, invisible formatting, private use, noncharacters,
// characters beyond the BMP (surrogate pairs) and lone halves of a pair.
constexpr std::array<std::pair<char32_t, char32_t>, 14> CodePointClasses { {
    { 0x0000, 0x001F }, // C0 controls: NUL, tab, CR, LF among them
    { 0x0020, 0x007E }, // ASCII
    { 0x007F, 0x009F }, // DEL and C1 controls
    { 0x00A0, 0x017F }, // Latin-1 and Latin Extended-A: the Czech letters
    { 0x0300, 0x036F }, // combining marks
    { 0x0370, 0x04FF }, // Greek and Cyrillic
    { 0x0590, 0x06FF }, // Hebrew and Arabic, right to left
    { 0x0900, 0x0E7F }, // Indic scripts and Thai
    { 0x2000, 0x206F }, // spaces, joiners, bidirectional controls, line separator
    { 0x4E00, 0x9FFF }, // CJK ideographs
    { 0xE000, 0xF8FF }, // private use
    { 0xFEFF, 0xFFFF }, // byte-order mark, specials, noncharacters
    { 0x10000, 0x10FFFF }, // beyond the BMP
    { 0xD800, 0xDFFF }, // a lone high or low surrogate
} };

std::mt19937 Generator(20260101);

int RandomBelow(int bound)
{
    return std::uniform_int_distribution<int>(0, bound - 1)(Generator);
}

QString RandomText(qsizetype units)
{
    QString text;
    text.reserve(units + 1);
    while (text.size() < units) {
        const auto &[first, last] = CodePointClasses[RandomBelow(int(CodePointClasses.size()))];
        const char32_t codePoint = std::uniform_int_distribution<char32_t>(first, last)(Generator);
        if (QChar::requiresSurrogates(codePoint)) {
            text += QChar(QChar::highSurrogate(codePoint));
            text += QChar(QChar::lowSurrogate(codePoint));
        } else {
            text += QChar(char16_t(codePoint));
        }
    }
    return text;
}

qsizetype HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qsizetype(info.uordblks + info.hblkhd);
}

int Failures = 0;

// Qt warns once for every font that lacks a script of the random texts; only the figures matter.
void QuietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtWarningMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qUtf8Printable(message));
}

void Check(bool condition, const char *what)
{
    if (condition)
        return;
    if (++Failures <= 10)
        std::fprintf(stderr, "FAIL: %s\n", what);
}

// Lets Qt repaint what the last step changed, as the message loop would between two events.
void LetWindowPaint()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int Reports = 0;

void Press(const QString &text)
{
    Form1->Edit1->setText(text);
    Form1->Button1->click();
    LetWindowPaint();
    Check(AnalysisState.TextLength <= 255, "more than 255 bytes analysed");
    Check(AnalysisState.VowelCount + AnalysisState.ConsonantCount <= AnalysisState.TextLength,
        "more letters than bytes");
}

const QString GoodText = u"Počet znaků je délka textu v bajtech, nejvýše 255.\nDruhý řádek."_s;

// The five explanation files after the assignment: one good, one missing and three broken.
// Each load goes through a click handler, as a click on a label or the chart does.
void Load(int index)
{
    const QString before = Form1->Memo1->PlainText();
    const int reportsBefore = Reports;
    switch (index % 5) {
    case 0:
        Dispatch(Form1->Label1->OnClick, Form1->Label1);
        Check(Form1->Memo1->PlainText() == GoodText, "good file not shown");
        break;
    case 1:
        Dispatch(Form1->Label2->OnClick, Form1->Label2);
        Check(Reports == reportsBefore + 1, "missing file not reported");
        Check(Form1->Memo1->PlainText() == before, "memo changed by a missing file");
        break;
    case 2:
        Dispatch(Form1->Label3->OnClick, Form1->Label3);
        Check(Form1->Memo1->PlainText().isEmpty(), "invalid UTF-8 not empty");
        break;
    case 3:
        Dispatch(Form1->Label4->OnClick, Form1->Label4);
        Check(Form1->Memo1->PlainText() == u"Lab4"_s, "odd last byte of UTF-16 not dropped");
        break;
    default:
        Dispatch(Form1->Image1->OnClick, Form1->Image1);
        break;
    }
    if (index % 5 != 1)
        Check(Reports == reportsBefore, "a load that can be read was reported");
    LetWindowPaint();
}

void Tick()
{
    Dispatch(Form1->Timer1->OnTimer, Form1->Timer1);
    Check(CreditPos >= 1 && CreditPos <= int(CreditText.size()), "CreditPos out of 1..20");
}

// Qt keeps every glyph it has drawn, and random texts go on finding new ones for a long time.
// So the texts come from a pool that the warm-up presses once each: what the heap gains
// after that is the program's, not the glyph caches'. Edit1 shows the end of its text, so a
// text draws the same glyphs every time.
std::vector<QString> Texts;
std::vector<QString> BigTexts;

double Run(const Round &round)
{
    QElapsedTimer timer;
    timer.start();
    const auto pick = [&](const std::vector<QString> &pool, int i) -> const QString & {
        return pool[round.Shuffled ? RandomBelow(int(pool.size())) : i % pool.size()];
    };
    for (int i = 0; i < round.Presses; ++i)
        Press(pick(Texts, i));
    for (int i = 0; i < round.Loads; ++i)
        Load(i);
    for (int i = 0; i < round.Ticks; ++i) {
        Tick();
        if (i % 20 == 0)
            LetWindowPaint();
    }
    // Last, as each repaint of Edit1 lays out its whole text: with a megabyte of mixed
    // scripts that takes Qt more than a second.
    for (int i = 0; i < round.BigPresses; ++i)
        Press(pick(BigTexts, i));
    // Each round ends in the same state, so that the heap at the ends of two rounds compares.
    Press(u"Tento text"_s);
    Load(0);
    return double(timer.elapsed()) / 1000;
}

bool WriteFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool WriteExplanationFiles()
{
    QByteArray junk(4096, Qt::Uninitialized);
    std::generate(junk.begin(), junk.end(), [] {
        return char(RandomBelow(256));
    });
    // Binary junk with no zero byte in its first part, so that some of it reaches the memo.
    std::replace(junk.begin(), junk.begin() + 2048, '\0', '\x01');
    return WriteFile(u"t13_zadani.txt"_s, "\xEF\xBB\xBF" + GoodText.toUtf8())
        && WriteFile(u"t13_Lab1.txt"_s, "\xEF\xBB\xBF" + GoodText.toUtf8())
        && WriteFile(u"t13_Lab3.txt"_s, "\xEF\xBB\xBFplatn\xC3\xA9 a pak \xC3\x28 neplatn\xC3\xA9")
        && WriteFile(u"t13_Lab4.txt"_s,
            QByteArray("\xFF\xFEL\0a\0b\0"
                       "4\0!",
                11))
        && WriteFile(u"t13_Img1.txt"_s, "\xFE" + junk);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int presses = argc > 1 ? std::atoi(argv[1]) : 10000;
    if (presses < 10) {
        std::fprintf(stderr, "usage: %s [PRESSES, at least 10]\n", argv[0]);
        return 2;
    }

    QTemporaryDir directory;
    if (!directory.isValid() || !QDir::setCurrent(directory.path()) || !WriteExplanationFiles())
        return 1;

    qInstallMessageHandler(QuietMessages);
    TApplication application(argc, argv);
    Application->ReportSink = [](const QString &, const QString &) {
        ++Reports;
    };
    Application->CreateForm(Form1);
    Form1->show();
    // A click on the button takes the focus there, so Edit1 shows no blinking caret.
    Form1->Button1->setFocus();
    LetWindowPaint();
    for (int i = 0; i < std::min(presses, 2000); ++i)
        Texts.push_back(RandomText(RandomBelow(301)));
    for (int i = 0; i < 2; ++i)
        BigTexts.push_back(RandomText(1024 * 1024));
    const Round warmUp { int(Texts.size()), int(BigTexts.size()), 25, 100, false };
    const Round full { presses, std::clamp(presses / 1000, 1, 10), presses / 10, presses, true };
    const double warmUpSeconds = Run(warmUp);
    const qsizetype heapAfterWarmUp = HeapInUse();
    const double fullSeconds = Run(full);
    const qsizetype heapAtEnd = HeapInUse();

    const double growth = 100.0 * double(heapAtEnd - heapAfterWarmUp) / double(heapAfterWarmUp);
    std::printf("Warm-up: %d presses, %d with 1 MB, %d loads, %d ticks in %.1f s\n", warmUp.Presses,
        warmUp.BigPresses, warmUp.Loads, warmUp.Ticks, warmUpSeconds);
    std::printf("Run:     %d presses, %d with 1 MB, %d loads, %d ticks in %.1f s\n", full.Presses,
        full.BigPresses, full.Loads, full.Ticks, fullSeconds);
    std::printf("Error reports: %d\n", Reports);
    std::printf("Heap in use after the warm-up: %lld bytes\n", static_cast<long long>(heapAfterWarmUp));
    std::printf("Heap in use at the end:        %lld bytes\n", static_cast<long long>(heapAtEnd));
    std::printf("Growth (goal: at most 1 %%): %+.2f %%\n", growth);
    if (Failures > 0)
        std::printf("%d checks failed\n", Failures);
    return Failures > 0 || growth > 1.0 ? 1 : 0;
}

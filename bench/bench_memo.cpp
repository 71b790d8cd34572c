// Memo1 with one long line against the same amount of text in 80-character lines: showing
// 1 MB and 16 MB (the goal is at most 2 times the lines), and a Page Down in 10 MB (the goal
// is at most 100 ms), and the lines against Qt's own widget. The figures and ratios are
// printed after the benchmarks.

#include "RatioReport.h"
#include "TMemo.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype Megabyte = 1024 * 1024;

// length units of letter, in one line or in lines of 80 characters and CR LF.
QString Text(qsizetype length, bool oneLine, char16_t letter)
{
    if (oneLine)
        return QString(length, QChar(letter));
    return (QString(78, QChar(letter)) + u"\r\n"_s).repeated(length / 80);
}

// Sets the text and paints the memo, which lays out what it shows. Two texts take turns,
// since the memo leaves a text equal to the last one alone.
void Show(benchmark::State &state, bool oneLine)
{
    const qsizetype length = state.range(0) * Megabyte;
    const QString texts[] = { Text(length, oneLine, u'a'), Text(length, oneLine, u'b') };
    TMemo memo(nullptr, 0, 0, 713, 246, u"Memo1"_s);
    memo.show();
    int turn = 0;
    for (auto _ : state) {
        memo.SetText(texts[turn ^= 1]);
        memo.repaint();
    }
}

void BM_ShowOneLine(benchmark::State &state)
{
    Show(state, true);
}

void BM_ShowLines(benchmark::State &state)
{
    Show(state, false);
}

// Qt's own widget with the lines, as the memo was before it split long paragraphs.
void BM_StockShowLines(benchmark::State &state)
{
    const qsizetype length = state.range(0) * Megabyte;
    const QString texts[] = { Text(length, false, u'a'), Text(length, false, u'b') };
    QPlainTextEdit stock;
    stock.resize(713, 246);
    stock.show();
    int turn = 0;
    for (auto _ : state) {
        stock.setPlainText(texts[turn ^= 1]);
        stock.repaint();
    }
}

BENCHMARK(BM_ShowOneLine)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowLines)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockShowLines)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

// One Page Down and the repaint it asks for, from the top of the text to its end and again.
void PageDown(benchmark::State &state, bool oneLine)
{
    TMemo memo(nullptr, 0, 0, 713, 246, Text(10 * Megabyte, oneLine, u'a'));
    memo.show();
    memo.repaint();
    for (auto _ : state) {
        if (memo.textCursor().atEnd())
            memo.moveCursor(QTextCursor::Start);
        QTest::keyClick(&memo, Qt::Key_PageDown);
        memo.repaint();
    }
}

void BM_PageDownOneLine(benchmark::State &state)
{
    PageDown(state, true);
}

void BM_PageDownLines(benchmark::State &state)
{
    PageDown(state, false);
}

BENCHMARK(BM_PageDownOneLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageDownLines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    RatioReport report;
    if (!report.RunSelected(argc, argv))
        return 1;

    const auto printBySize
        = [&report](const char *title, const std::string &numerator, const std::string &denominator) {
              std::printf("%s\n", title);
              for (const char *size : { "1", "16" }) {
                  const std::string suffix = std::string("/") + size;
                  if (const auto ratio = report.Ratio(numerator + suffix, denominator + suffix))
                      std::printf("  %2s MB %5.2f\n", size, *ratio);
              }
          };
    printBySize("\nShowing one line against the same amount in 80-character lines (goal: at most 2):",
        "BM_ShowOneLine", "BM_ShowLines");
    printBySize("Showing the lines against Qt's own widget:", "BM_ShowLines", "BM_StockShowLines");
    if (const auto ratio = report.Ratio("BM_PageDownOneLine", "BM_PageDownLines"))
        std::printf("Page Down in 10 MB of one line against 80-character lines: %.2f\n", *ratio);
    return 0;
}

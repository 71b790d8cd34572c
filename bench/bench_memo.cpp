// Memo1 with texts of every shape just under its capacity (16 MB of CR LF, of "a" CR LF, of
// 98-character lines, one line): showing a new text, with the growth of the peak memory as a
// multiple of the file; Page Down, Ctrl+End, a typed letter and a click; reading through the
// accessibility interface, the whole text and the character, word and line at offsets. Qt's own
// widget runs the same in the same batch with 1 MB of each shape (16 MB of short lines take it
// half a minute), and the memo with 1 MB too, so that the ratios compare like with like. The goals: showing
// within 1 s and peak growth at most 4 times the file, each key or click within 50 ms, in every shape.

#include "RatioReport.h"
#include "TMemo.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype Kilobyte = 1024;

// The shapes by their line: the text is that line repeated to just under size bytes, as the
// loader gives it (one UTF-16 unit a byte, CR LF kept).
const char *const ShapeNames[] = { "crlf", "a_crlf", "lines98", "one_line" };

QString ShapeText(int shape, qsizetype size, char16_t letter)
{
    QString line;
    switch (shape) {
    case 0:
        line = u"\r\n"_s;
        break;
    case 1:
        line = QString(1, QChar(letter)) + u"\r\n"_s;
        break;
    case 2:
        line = QString(98, QChar(letter)) + u"\r\n"_s;
        break;
    default:
        line = QString(1, QChar(letter));
        break;
    }
    return line.repeated((size - 1024) / line.size());
}

// The resident memory of the process, now and at its peak since the last reset, in bytes.
qint64 StatusBytes(const char *field)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return 0;
}

void ResetPeak()
{
    QFile clear(u"/proc/self/clear_refs"_s);
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Sets a text and paints; two texts take turns, since a text equal to the last is left alone.
// The peak growth of the resident memory over the first set is reported against the file.
template<class Widget, class Set> void Show(benchmark::State &state, Widget &widget, Set set)
{
    const int shape = int(state.range(0));
    const qsizetype size = state.range(1) * Kilobyte;
    const QString texts[] = { ShapeText(shape, size, u'a'), ShapeText(shape, size, u'b') };
    widget.resize(713, 246);
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget))
        state.SkipWithError("not shown");
    ResetPeak();
    const qint64 before = StatusBytes("VmRSS:");
    int turn = 0;
    bool first = true;
    for (auto _ : state) {
        set(widget, texts[turn ^= 1]);
        widget.viewport()->repaint();
        if (first) {
            state.counters["peak_growth_x_file"] = double(StatusBytes("VmHWM:") - before) / double(size);
            first = false;
        }
    }
    state.SetLabel(ShapeNames[shape]);
}

void BM_MemoShow(benchmark::State &state)
{
    TMemo memo(nullptr, 0, 0, 713, 246, u"Memo1"_s);
    Show(state, memo, [](TMemo &widget, const QString &text) {
        widget.SetText(text);
    });
}

void BM_StockShow(benchmark::State &state)
{
    QPlainTextEdit stock;
    stock.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stock.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Show(state, stock, [](QPlainTextEdit &widget, const QString &text) {
        widget.setPlainText(text);
    });
}

BENCHMARK(BM_MemoShow)
    ->ArgsProduct({ { 0, 1, 2, 3 }, { 64, 16384 } })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_StockShow)
    ->ArgsProduct({ { 0, 1, 2, 3 }, { 64 } })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// One user action and the repaint it asks for: 0 Page Down (from the start again at the end),
// 1 Ctrl+End and Ctrl+Home in turn, 2 a typed letter, 3 a click in the middle of the view.
template<class Widget> void Act(benchmark::State &state, Widget &widget)
{
    const int action = int(state.range(2));
    widget.resize(713, 246);
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget))
        state.SkipWithError("not shown");
    widget.viewport()->repaint();
    int turn = 0;
    for (auto _ : state) {
        switch (action) {
        case 0:
            QTest::keyClick(&widget, Qt::Key_PageDown);
            if (++turn % 50 == 0)
                QTest::keyClick(&widget, Qt::Key_Home, Qt::ControlModifier);
            break;
        case 1:
            QTest::keyClick(&widget, (turn ^= 1) ? Qt::Key_End : Qt::Key_Home, Qt::ControlModifier);
            break;
        case 2:
            QTest::keyClick(&widget, Qt::Key_X);
            break;
        default:
            QTest::mouseClick(widget.viewport(), Qt::LeftButton, {}, QPoint(200 + (turn ^= 1) * 50, 120));
            break;
        }
        widget.viewport()->repaint();
    }
    const char *const actions[] = { "page_down", "ctrl_end", "typing", "click" };
    state.SetLabel(std::string(ShapeNames[state.range(0)]) + "/" + actions[action]);
}

void BM_MemoAction(benchmark::State &state)
{
    TMemo memo(nullptr, 0, 0, 713, 246, ShapeText(int(state.range(0)), state.range(1) * Kilobyte, u'a'));
    Act(state, memo);
}

void BM_StockAction(benchmark::State &state)
{
    QPlainTextEdit stock(
        ShapeText(int(state.range(0)), state.range(1) * Kilobyte, u'a').replace(u"\r\n"_s, u"\n"_s));
    stock.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stock.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Act(state, stock);
}

BENCHMARK(BM_MemoAction)
    ->ArgsProduct({ { 0, 1, 2, 3 }, { 64, 16384 }, { 0, 1, 2, 3 } })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockAction)
    ->ArgsProduct({ { 0, 1, 2, 3 }, { 64 }, { 0, 1, 2, 3 } })
    ->Unit(benchmark::kMillisecond);

// What a screen reader does to read the whole text: the character count, then the text in
// pieces of 4096 characters.
void ReadWhole(benchmark::State &state, QWidget &widget)
{
    widget.show();
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(&widget)->textInterface();
    for (auto _ : state) {
        const int count = text->characterCount();
        qsizetype read = 0;
        for (int start = 0; start < count; start += 4096)
            read += text->text(start, std::min(count, start + 4096)).size();
        benchmark::DoNotOptimize(read);
    }
    state.SetLabel(ShapeNames[state.range(0)]);
}

// What a screen reader does where the caret goes: the character, word, line or paragraph at an
// offset and the one after it, at 64 offsets spread over the text.
void ReadAtOffsets(benchmark::State &state, QWidget &widget)
{
    const QAccessible::TextBoundaryType boundaries[] = { QAccessible::CharBoundary, QAccessible::WordBoundary,
        QAccessible::LineBoundary, QAccessible::ParagraphBoundary };
    const QAccessible::TextBoundaryType boundary = boundaries[state.range(2)];
    widget.resize(713, 246);
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget))
        state.SkipWithError("not shown");
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(&widget)->textInterface();
    const int count = text->characterCount();
    for (auto _ : state) {
        qsizetype read = 0;
        for (int i = 0; i < 64; ++i) {
            const int offset = int(qint64(count) * i / 64) + 7;
            int start = 0;
            int end = 0;
            read += text->textAtOffset(offset, boundary, &start, &end).size();
            read += text->textAfterOffset(offset, boundary, &start, &end).size();
        }
        benchmark::DoNotOptimize(read);
    }
    const char *const names[] = { "char", "word", "line", "paragraph" };
    state.SetLabel(std::string(ShapeNames[state.range(0)]) + "/" + names[state.range(2)]);
}

QString StockText(const benchmark::State &state)
{
    return ShapeText(int(state.range(0)), state.range(1) * Kilobyte, u'a').replace(u"\r\n"_s, u"\n"_s);
}

void BM_MemoAccessibleRead(benchmark::State &state)
{
    TMemo memo(nullptr, 0, 0, 713, 246, ShapeText(int(state.range(0)), state.range(1) * Kilobyte, u'a'));
    ReadWhole(state, memo);
}

void BM_StockAccessibleRead(benchmark::State &state)
{
    QPlainTextEdit stock(StockText(state));
    ReadWhole(state, stock);
}

void BM_MemoAccessibleAt(benchmark::State &state)
{
    TMemo memo(nullptr, 0, 0, 713, 246, ShapeText(int(state.range(0)), state.range(1) * Kilobyte, u'a'));
    ReadAtOffsets(state, memo);
}

void BM_StockAccessibleAt(benchmark::State &state)
{
    QPlainTextEdit stock(StockText(state));
    stock.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stock.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ReadAtOffsets(state, stock);
}

BENCHMARK(BM_MemoAccessibleRead)->ArgsProduct({ { 1, 3 }, { 1024, 16384 } })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockAccessibleRead)->ArgsProduct({ { 1, 3 }, { 1024 } })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoAccessibleAt)
    ->ArgsProduct({ { 1, 3 }, { 1024, 16384 }, { 0, 1, 2, 3 } })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StockAccessibleAt)
    ->ArgsProduct({ { 1, 3 }, { 1024 }, { 0, 1, 2, 3 } })
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    RatioReport report;
    if (!report.RunSelected(argc, argv))
        return 1;

    std::printf("\nShowing 64 KB, the memo against Qt's widget:\n");
    for (int shape = 0; shape < 4; ++shape) {
        const std::string args = "/" + std::to_string(shape) + "/64/iterations:3";
        if (const auto ratio = report.Ratio("BM_MemoShow" + args, "BM_StockShow" + args))
            std::printf("  %-9s %8.3f\n", ShapeNames[shape], *ratio);
    }
    std::printf("Actions in 64 KB, the memo against Qt's widget (page down, ctrl+end, typing, click):\n");
    for (int shape = 0; shape < 4; ++shape) {
        std::printf("  %-9s", ShapeNames[shape]);
        for (int action = 0; action < 4; ++action) {
            const std::string args = "/" + std::to_string(shape) + "/64/" + std::to_string(action);
            if (const auto ratio = report.Ratio("BM_MemoAction" + args, "BM_StockAction" + args))
                std::printf(" %8.3f", *ratio);
        }
        std::printf("\n");
    }
    if (const auto ratio = report.Ratio("BM_MemoAccessibleRead/3/16384", "BM_MemoAccessibleRead/1/16384")) {
        // Short lines hold fewer characters, as the memo keeps LF for CR LF, and they fit the
        // processor's cache better.
        const QString shortLines = ShapeText(1, 16384 * Kilobyte, u'a');
        const double perCharacter = *ratio * double(shortLines.size() - shortLines.count(u'\r'))
            / double(ShapeText(3, 16384 * Kilobyte, u'a').size());
        std::printf(
            "Reading 16 MB through accessibility, one line against short lines: %.3f (a character: %.3f)\n",
            *ratio, perCharacter);
    }
    std::printf("Reading through accessibility, the memo against Qt's widget at 1 MB (and the memo's 16 MB "
                "against it):\n");
    for (const int shape : { 1, 3 }) {
        const std::string args = "/" + std::to_string(shape);
        std::printf("  %-9s whole text", ShapeNames[shape]);
        for (const char *size : { "/1024", "/16384" }) {
            if (const auto ratio = report.Ratio(
                    "BM_MemoAccessibleRead" + args + size, "BM_StockAccessibleRead" + args + "/1024"))
                std::printf(" %8.3f", *ratio);
        }
        std::printf("\n");
        for (int boundary = 0; boundary < 4; ++boundary) {
            const char *const names[] = { "char", "word", "line", "paragraph" };
            std::printf("  %-9s %-10s", ShapeNames[shape], names[boundary]);
            const std::string type = "/" + std::to_string(boundary);
            for (const char *size : { "/1024", "/16384" }) {
                if (const auto ratio = report.Ratio("BM_MemoAccessibleAt" + args + size + type,
                        "BM_StockAccessibleAt" + args + "/1024" + type))
                    std::printf(" %8.3f", *ratio);
            }
            std::printf("\n");
        }
    }
    return 0;
}

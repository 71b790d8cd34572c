// Edit1's control (TEdit) against a bare QLineEdit (maxLength at its maximum) in the same run,
// offscreen unless another platform is asked for. A keystroke on a short text is the key, a
// repaint of the box, Backspace and another repaint, so the text keeps its length; on a big
// text it is one key and the repaint.
//   - Short texts (73 and 1,000 characters): TEdit's keystroke against QLineEdit's, goal at
//     most 1.2.
//   - After a 10 MB paste of ASCII, Czech or mixed scripts (TEdit only: QLineEdit needs
//     seconds a key there, so its figure is taken at 64 KB): a keystroke at the end and after
//     Home (goal at most 50 ms), the paste itself (at most 2 s) and a click on Button1 in the
//     window, which takes the focus from Edit1 and repaints it (at most 0.5 s).
//   - Figures, from a child process that holds the window with 10 MB of mixed scripts in
//     Edit1: the share of a core it uses while idle with a blinking caret in Edit1, and its
//     peak memory (goal at most 250 MB).

#include "RatioReport.h"
#include "TApplication.h"
#include "TEdit.h"
#include "TForm1.h"
#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype BigSize = 10 * 1024 * 1024;
constexpr qsizetype StockBigSize = 64 * 1024;

// 0: ASCII, 1: Czech, 2: mixed scripts.
QString BigText(int kind, qsizetype size)
{
    static const QString pieces[] = { StartSentence + u' ', CzechText, MixedText };
    return Repeated(pieces[kind], size);
}

const char *KindName(int kind)
{
    static const char *names[] = { "ASCII", "Czech", "mixed" };
    return names[kind];
}

void Keystroke(QWidget *edit)
{
    QTest::keyClick(edit, Qt::Key_X);
    edit->repaint();
    QTest::keyClick(edit, Qt::Key_Backspace);
    edit->repaint();
}

template<typename Edit> std::unique_ptr<Edit> ShownEdit(const QString &text);

template<> std::unique_ptr<QLineEdit> ShownEdit(const QString &text)
{
    auto edit = std::make_unique<QLineEdit>(text);
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->resize(713, 21);
    edit->show();
    if (!QTest::qWaitForWindowExposed(edit.get()))
        std::printf("the box was not shown; it does not paint\n");
    return edit;
}

template<> std::unique_ptr<TEdit> ShownEdit(const QString &text)
{
    auto edit = std::make_unique<TEdit>(nullptr, 0, 0, 713, 21, text);
    edit->show();
    if (!QTest::qWaitForWindowExposed(edit.get()))
        std::printf("the box was not shown; it does not paint\n");
    return edit;
}

template<typename Edit> void BM_ShortKeystroke(benchmark::State &state)
{
    const auto edit = ShownEdit<Edit>(Repeated(StartSentence + u' ', state.range(0)));
    edit->repaint();
    for (auto _ : state)
        Keystroke(edit.get());
}

BENCHMARK_TEMPLATE(BM_ShortKeystroke, QLineEdit)->Arg(73)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ShortKeystroke, TEdit)->Arg(73)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A paste of a big text into an empty box through the clipboard, as a user makes it.
void PasteInto(QWidget *edit, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    edit->repaint();
}

template<typename Edit> void BM_BigKeystroke(benchmark::State &state)
{
    const bool stock = std::is_same_v<Edit, QLineEdit>;
    const auto edit = ShownEdit<Edit>(QString());
    PasteInto(edit.get(), BigText(int(state.range(0)), stock ? StockBigSize : BigSize));
    if (state.range(1) != 0) {
        QTest::keyClick(edit.get(), Qt::Key_Home);
        edit->repaint();
    }
    for (auto _ : state)
        Keystroke(edit.get());
    state.SetLabel(
        std::string(KindName(int(state.range(0)))) + (state.range(1) != 0 ? ", after Home" : ", at the end"));
}

BENCHMARK_TEMPLATE(BM_BigKeystroke, TEdit)
    ->ArgsProduct({ { 0, 1, 2 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_TEMPLATE(BM_BigKeystroke, QLineEdit)
    ->ArgsProduct({ { 2 }, { 0 } })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_BigPaste(benchmark::State &state)
{
    const QString text = BigText(int(state.range(0)), BigSize);
    for (auto _ : state) {
        state.PauseTiming();
        const auto edit = ShownEdit<TEdit>(QString());
        edit->repaint();
        state.ResumeTiming();
        PasteInto(edit.get(), text);
    }
    state.SetLabel(KindName(int(state.range(0))));
}

BENCHMARK(BM_BigPaste)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

// The window with the big text pasted into Edit1, which has the focus; a click on Button1
// takes it away, so Edit1 repaints, and runs the analysis.
void BM_BigPress(benchmark::State &state)
{
    Application->CreateForm(Form1);
    Form1->show();
    Form1->activateWindow();
    if (!QTest::qWaitForWindowActive(Form1)) {
        state.SkipWithError("the window was not activated");
        return;
    }
    PasteInto(Form1->Edit1, BigText(int(state.range(0)), BigSize));
    for (auto _ : state) {
        state.PauseTiming();
        Form1->Edit1->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    state.SetLabel(KindName(int(state.range(0))));
    delete Form1;
    Form1 = nullptr;
}

BENCHMARK(BM_BigPress)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

// The child process: the window with 10 MB of mixed scripts pasted into Edit1, a few keys,
// a press, then three seconds of idling with Edit1's caret blinking. Prints the share of a
// core used while idle and the peak memory.
constexpr std::string_view FiguresChild = "--figures";

double CpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The share of a core that three seconds of the message loop take.
double IdleShare()
{
    const double cpuBefore = CpuSeconds();
    QElapsedTimer timer;
    timer.start();
    QEventLoop idle;
    QTimer::singleShot(3000, &idle, &QEventLoop::quit);
    idle.exec();
    return (CpuSeconds() - cpuBefore) / (double(timer.elapsed()) / 1000);
}

[[noreturn]] void RunFiguresChild(int argc, char **argv)
{
    TApplication application(argc, argv);
    Application->CreateForm(Form1);
    Form1->show();
    Form1->activateWindow();
    if (!QTest::qWaitForWindowActive(Form1))
        std::printf("the window was not activated; the caret may not blink\n");
    Form1->Edit1->setFocus(Qt::MouseFocusReason);
    const double startIdle = IdleShare();

    PasteInto(Form1->Edit1, BigText(2, BigSize));
    QTest::keyClicks(Form1->Edit1, u"abc"_s);
    QTest::keyClick(Form1->Edit1, Qt::Key_Home);
    QTest::keyClicks(Form1->Edit1, u"abc"_s);
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    Form1->Edit1->setFocus(Qt::MouseFocusReason);
    const double bigIdle = IdleShare();

    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("Idle with a blinking caret in Edit1 (the credit line runs too): %.1f %% of a core with the "
                "start text, %.1f %% with 10 MB (goal: at most 2 %%)\n",
        100 * startIdle, 100 * bigIdle);
    std::printf("Peak memory of the program with 10 MB in Edit1: %ld MB (goal: at most 250 MB)\n",
        usage.ru_maxrss / 1024);
    std::fflush(stdout);
    std::_Exit(0);
}

void RunFigures()
{
    std::string program = "/proc/self/exe";
    std::string argument(FiguresChild);
    char *const arguments[] = { program.data(), argument.data(), nullptr };
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0) {
        std::printf("cannot start a child process for the figures\n");
        return;
    }
    int status = 0;
    waitpid(child, &status, 0);
}

void PrintRatio(
    const RatioReport &report, const char *what, const std::string &top, const std::string &bottom)
{
    if (const auto ratio = report.Ratio(top, bottom))
        std::printf("%s: %.2f\n", what, *ratio);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // The window loads its assignment text at start-up, as it does beside the real one.
    QTemporaryDir directory;
    if (!directory.isValid() || !QDir::setCurrent(directory.path()))
        return 1;
    WriteFile(QStringLiteral("t13_zadani.txt"), QStringLiteral(u"\uFEFFZadání programu.\r\n").toUtf8());

    if (argc == 2 && argv[1] == FiguresChild)
        RunFiguresChild(argc, argv);

    TApplication application(argc, argv);
    RatioReport report;
    if (!report.RunSelected(argc, argv))
        return 1;
    std::printf("\n");
    PrintRatio(report, "Keystroke on 73 characters, TEdit against QLineEdit (goal: at most 1.2)",
        "BM_ShortKeystroke<TEdit>/73", "BM_ShortKeystroke<QLineEdit>/73");
    PrintRatio(report, "Keystroke on 1,000 characters, TEdit against QLineEdit (goal: at most 1.2)",
        "BM_ShortKeystroke<TEdit>/1000", "BM_ShortKeystroke<QLineEdit>/1000");
    PrintRatio(report, "Keystroke at the end of 10 MB of mixed scripts, TEdit against QLineEdit's at 64 KB",
        "BM_BigKeystroke<TEdit>/2/0/iterations:10", "BM_BigKeystroke<QLineEdit>/2/0/iterations:1");
    std::printf("Goals in absolute time: a keystroke on 10 MB at most 50 ms, the paste at most 2 s, "
                "a press at most 0.5 s (the figures above)\n");
    RunFigures();
    return 0;
}

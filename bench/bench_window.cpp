// The main window (offscreen unless another platform is asked for, e.g. QT_QPA_PLATFORM=xcb
// under Xvfb): a whole press of Button1 up to the chart being in Image1's bitmap, and
// start-up to the first painted window against a bare Qt window started the same way. The
// goals: at most 1.10 times the bare window's time, at the median and in the fastest quarter
// of the runs, and a peak memory at most 4 MiB above the bare window's.

#include "RatioReport.h"
#include "TApplication.h"
#include "TForm1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

int ArgumentCount = 0;
char **Arguments = nullptr;

// Waits until the window has been painted once.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget *window) { window->installEventFilter(this); }

    void Wait()
    {
        while (!Painted)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            Painted = true;
        return false;
    }

private:
    bool Painted = false;
};

void BM_Press(benchmark::State &state)
{
    TApplication application(ArgumentCount, Arguments);
    Application->CreateForm(Form1);
    Form1->show();
    for (auto _ : state) {
        Form1->Button1->click();
        benchmark::DoNotOptimize(Form1->Image1->Picture().constBits());
    }
    Form1 = nullptr;
}

BENCHMARK(BM_Press);

// Start-up is timed as a whole process, from its launch to its window's first paint: a
// child process of this program starts either the window or a bare Qt window of the same
// size with one control, and ends as soon as its window has been painted. Each iteration
// starts both, in turns first, so that a change of the machine's load falls on both alike.
constexpr std::string_view WindowChild = "--start-window";
constexpr std::string_view BareChild = "--start-bare";

[[noreturn]] void RunChild(int argc, char **argv, bool bare)
{
    if (bare) {
        QApplication application(argc, argv);
        QWidget window;
        window.resize(800, 600);
        QPushButton button(u"Spuštění analýzy"_s, &window);
        button.setGeometry(40, 35, 169, 30);
        FirstPaint paint(&window);
        window.show();
        paint.Wait();
        // Closing down is not part of start-up: the child ends before its objects are destroyed.
        std::_Exit(0);
    } else {
        TApplication application(argc, argv);
        Application->Initialize();
        Application->MainFormOnTaskBar = true;
        Application->CreateForm(Form1);
        FirstPaint paint(Form1);
        Form1->show();
        paint.Wait();
        std::_Exit(0);
    }
}

struct StartUp
{
    double Seconds = 0;
    // Less disturbed by other programs on the machine than the wall-clock time.
    double ProcessorSeconds = 0;
    double PeakMiB = 0;
};

// Every start of either program in this run, in the order they were made.
std::vector<StartUp> WindowStarts;
std::vector<StartUp> BareStarts;

std::optional<StartUp> StartChild(std::string_view mode)
{
    std::string program = "/proc/self/exe";
    std::string argument(mode);
    char *const arguments[] = { program.data(), argument.data(), nullptr };
    const auto started = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0)
        return std::nullopt;
    int status = 0;
    rusage usage {};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    const auto seconds = [](const timeval &time) {
        return double(time.tv_sec) + double(time.tv_usec) / 1e6;
    };
    // ru_maxrss is in KiB on Linux.
    return StartUp { elapsed.count(), seconds(usage.ru_utime) + seconds(usage.ru_stime),
        double(usage.ru_maxrss) / 1024 };
}

void BM_StartUp(benchmark::State &state)
{
    bool windowFirst = true;
    for (auto _ : state) {
        std::optional<StartUp> window;
        std::optional<StartUp> bare;
        if (windowFirst) {
            window = StartChild(WindowChild);
            bare = StartChild(BareChild);
        } else {
            bare = StartChild(BareChild);
            window = StartChild(WindowChild);
        }
        windowFirst = !windowFirst;
        if (!window || !bare) {
            state.SkipWithError("a child process failed");
            return;
        }
        WindowStarts.push_back(*window);
        BareStarts.push_back(*bare);
        state.SetIterationTime(window->Seconds);
    }
}

// About a third of a second a pair; --benchmark_repetitions adds further pairs to the figures.
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(16);

// The value below which the given share of the values lies, taken from the sorted values.
double Quantile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    const double place = share * double(values.size() - 1);
    const auto below = std::size_t(place);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (place - double(below)) * (values[above] - values[below]);
}

std::vector<double> Field(const std::vector<StartUp> &starts, double StartUp::*field)
{
    std::vector<double> values;
    for (const StartUp &start : starts)
        values.push_back(start.*field);
    return values;
}

void PrintStartUps()
{
    if (WindowStarts.empty())
        return;
    const auto seconds = [](const std::vector<StartUp> &starts, double share) {
        return Quantile(Field(starts, &StartUp::Seconds), share);
    };
    const auto median = [](const std::vector<StartUp> &starts, double StartUp::*field) {
        return Quantile(Field(starts, field), 0.5);
    };
    std::printf("\nStart-up to the first paint, %zu runs of each, interleaved:\n", WindowStarts.size());
    std::printf("%-18s %12s %12s %8s\n", "", "window (ms)", "bare (ms)", "ratio");
    for (const auto &[name, share] : { std::pair { "median", 0.5 }, std::pair { "fastest quarter", 0.25 } }) {
        const double window = seconds(WindowStarts, share);
        const double bare = seconds(BareStarts, share);
        std::printf("%-18s %12.1f %12.1f %8.2f   (goal: at most 1.10)\n", name, window * 1000, bare * 1000,
            window / bare);
    }
    const double windowProcessor = median(WindowStarts, &StartUp::ProcessorSeconds);
    const double bareProcessor = median(BareStarts, &StartUp::ProcessorSeconds);
    std::printf("%-18s %12.1f %12.1f %8.2f\n", "processor (ms)", windowProcessor * 1000, bareProcessor * 1000,
        windowProcessor / bareProcessor);
    const double windowPeak = median(WindowStarts, &StartUp::PeakMiB);
    const double barePeak = median(BareStarts, &StartUp::PeakMiB);
    std::printf("%-18s %12.1f %12.1f %+8.1f   (goal: at most +4.0 MiB)\n", "peak memory (MiB)", windowPeak,
        barePeak, windowPeak - barePeak);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 2 && (argv[1] == WindowChild || argv[1] == BareChild))
        RunChild(argc, argv, argv[1] == BareChild);
    ArgumentCount = argc;
    Arguments = argv;

    // The window loads its assignment text at start-up, as it does beside the real one.
    QTemporaryDir directory;
    QFile assignment(directory.filePath(QStringLiteral("t13_zadani.txt")));
    const QByteArray line = QStringLiteral(u"Zadání programu, jeden řádek textu.\r\n").toUtf8();
    if (!directory.isValid() || !assignment.open(QIODevice::WriteOnly)
        || assignment.write("\xEF\xBB\xBF" + line.repeated(20)) < 0)
        return 1;
    assignment.close();
    QDir::setCurrent(directory.path());

    RatioReport report;
    if (!report.RunSelected(argc, argv))
        return 1;
    PrintStartUps();
    return 0;
}

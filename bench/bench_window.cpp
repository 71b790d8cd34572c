// The main window (offscreen unless another platform is asked for): a whole press of Button1
// up to the chart being in Image1's bitmap, and start-up to the first painted window against
// a bare Qt window started the same way (the goal is at most 1.3 times the bare window).

#include "RatioReport.h"
#include "TApplication.h"
#include "TForm1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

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
// child process of this program starts either the window or a bare QWidget of the same size,
// and ends as soon as the window has been painted.
constexpr std::string_view WindowChild = "--start-window";
constexpr std::string_view BareChild = "--start-bare";

[[noreturn]] void RunChild(int argc, char **argv, bool bare)
{
    if (bare) {
        QApplication application(argc, argv);
        QWidget window;
        window.resize(800, 600);
        FirstPaint paint(&window);
        window.show();
        paint.Wait();
    } else {
        TApplication application(argc, argv);
        Application->CreateForm(Form1);
        FirstPaint paint(Form1);
        Form1->show();
        paint.Wait();
    }
    // Closing down is not part of start-up.
    std::_Exit(0);
}

void RunProcess(benchmark::State &state, std::string_view mode)
{
    std::string program = "/proc/self/exe";
    std::string argument(mode);
    char *const arguments[] = { program.data(), argument.data(), nullptr };
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0) {
            state.SkipWithError("cannot start a child process");
            return;
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the child process failed");
            return;
        }
    }
}

void BM_StartUp(benchmark::State &state)
{
    RunProcess(state, WindowChild);
}

BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareStartUp(benchmark::State &state)
{
    RunProcess(state, BareChild);
}

BENCHMARK(BM_BareStartUp)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    // UseRealTime() adds "/real_time" to the names the reporter sees.
    if (const auto ratio = report.Ratio("BM_StartUp/real_time", "BM_BareStartUp/real_time"))
        std::printf("\nStart-up against a bare Qt window (goal: at most 1.3): %.2f\n", *ratio);
    return 0;
}

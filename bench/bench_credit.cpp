// The credit animation on the main window (offscreen unless another platform is asked for):
// the cost of one tick, and the processor time the window takes while only the animation runs,
// as a share of one core (the goal is under 1 %).

#include "Credit.h"
#include "TApplication.h"
#include "TForm1.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

double ProcessorSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &time) {
        return double(time.tv_sec) + double(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_Tick(benchmark::State &state)
{
    for (auto _ : state)
        StepCredit();
}

BENCHMARK(BM_Tick);

// The window idles in its message loop for a few seconds while Timer1 ticks.
void BM_IdleWithAnimation(benchmark::State &state)
{
    constexpr int IdleMilliseconds = 3000;
    int ticks = 0;
    const TNotifyEvent timer1Timer = Form1->Timer1->OnTimer;
    Form1->Timer1->OnTimer = [&](TObject *sender) {
        ++ticks;
        timer1Timer(sender);
    };
    for (auto _ : state) {
        const double processorBefore = ProcessorSeconds();
        QElapsedTimer wall;
        wall.start();
        QEventLoop loop;
        QTimer::singleShot(IdleMilliseconds, &loop, &QEventLoop::quit);
        loop.exec();
        const double processor = ProcessorSeconds() - processorBefore;
        const double elapsed = double(wall.nsecsElapsed()) / 1e9;
        state.counters["core_percent"] = 100 * processor / elapsed;
        state.counters["ticks"] = ticks;
    }
    Form1->Timer1->OnTimer = timer1Timer;
}

BENCHMARK(BM_IdleWithAnimation)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    // The assignment text is not beside the benchmark; its report would stop the run.
    Application->ReportSink = [](const QString &, const QString &) {};
    Application->CreateForm(Form1);
    Form1->show();
    QCoreApplication::processEvents();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

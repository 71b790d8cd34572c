// Loading a 10 MB text file against a plain read of the same file, per encoding. The goal
// is at most 4 times the read; the ratios are printed after the figures. Then the memory a
// load of a 50 MB file takes at its peak, in the double-byte code page 932 next to 1250, each
// in a process of its own (the goal is at most 4 times the file's size).

#include "IcuCodePage.h"
#include "QtString.h"
#include "RatioReport.h"
#include "TextFile.h"

#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qsizetype FileSize = 10 * 1000 * 1000;

struct SampleFile
{
    std::string Name;
    QString Path;
    QString Expected; // Empty when the check does not apply.
};

QByteArray Repeated(const QByteArray &line)
{
    QByteArray bytes;
    bytes.reserve(FileSize + line.size());
    while (bytes.size() < FileSize)
        bytes += line;
    return bytes;
}

std::vector<SampleFile> WriteSampleFiles(const QTemporaryDir &dir)
{
    const QString line = u"Příliš žluťoučký kůň úpěl ďábelské ódy.\r\n"_s;
    const QByteArray utf8 = line.toUtf8();
    const QByteArray utf8Lf = QString(line).replace(u"\r\n"_s, u"\n"_s).toUtf8();
    const QByteArray utf16 = QStringEncoder(QStringEncoder::Utf16LE)(line);
    const QByteArray cp1250 = "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1"
                              "belsk\xE9 \xF3"
                              "dy.\r\n"_ba;

    struct Sample
    {
        const char *Name;
        QByteArray Mark;
        QByteArray Line;
        bool Checked;
    };

    const Sample samples[] = {
        { "UTF-8", "\xEF\xBB\xBF"_ba, utf8, true },
        { "UTF-8 LF", "\xEF\xBB\xBF"_ba, utf8Lf, true },
        { "UTF-16LE", "\xFF\xFE"_ba, utf16, true },
        { "1250", QByteArray(), cp1250, GetACP() == 1250 },
    };
    std::vector<SampleFile> files;
    for (const Sample &sample : samples) {
        const QByteArray body = Repeated(sample.Line);
        const QString path = dir.filePath(QString::fromUtf8(sample.Name));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(sample.Mark + body) < 0)
            qFatal("cannot write %s", qPrintable(path));
        const QString expected = sample.Checked ? line.repeated(body.size() / sample.Line.size()) : QString();
        files.push_back({ sample.Name, path, expected });
    }
    return files;
}

void PlainRead(benchmark::State &state, const SampleFile &sample)
{
    for (auto _ : state) {
        QFile file(sample.Path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot open");
            break;
        }
        benchmark::DoNotOptimize(file.readAll());
    }
    state.SetBytesProcessed(state.iterations() * QFile(sample.Path).size());
}

void Load(benchmark::State &state, const SampleFile &sample)
{
    if (!sample.Expected.isEmpty() && LoadTextFile(sample.Path) != sample.Expected)
        state.SkipWithError("loaded text differs from the written one");
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadTextFile(sample.Path));
    state.SetBytesProcessed(state.iterations() * QFile(sample.Path).size());
}

constexpr qsizetype PeakFileSize = 50 * 1000 * 1000;
constexpr std::string_view PeakChild = "--peak-of-load";

// A figure of this process's memory from /proc/self/status, in bytes: VmPeak, its peak
// address space, counts every allocation in full, touched or not; VmHWM, its peak resident
// size, the pages in use. (getrusage would give the parent's peak: it survives the exec.)
qint64 StatusBytes(const QByteArray &field)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return 0;
}

// The child: loads the file in the code page its locale gives and prints how far its peak
// resident size and address space rose above what they were before the load.
int ReportPeakOfLoad(const char *path)
{
    // Opens the converter and the rest of what any load needs first.
    LoadTextFile(QString::fromLocal8Bit(path) + u".small"_s);
    const qint64 resident = StatusBytes("VmHWM");
    const qint64 addressSpace = StatusBytes("VmPeak");
    const QString text = LoadTextFile(QString::fromLocal8Bit(path));
    std::printf("%lld %lld %lld\n", static_cast<long long>(StatusBytes("VmHWM") - resident),
        static_cast<long long>(StatusBytes("VmPeak") - addressSpace), static_cast<long long>(text.size()));
    return 0;
}

// Lines of Czech or Japanese text with LF alone, so that every break grows by a CR.
void PrintPeaksOfLoad(const QTemporaryDir &dir)
{
    struct CodePageSample
    {
        unsigned CodePage;
        const char *Locale;
        QString Line;
    };

    const CodePageSample samples[] = {
        { 1250, "cs_CZ.UTF-8", u"Příliš žluťoučký kůň úpěl ďábelské ódy.\n"_s },
        { 932, "ja_JP.UTF-8", u"日本語の文章、ASCII letters and 漢字 mixed.\n"_s },
    };
    std::printf("\nPeak memory of loading a 50 MB file, against the file's size (goal: at most 4):\n");
    for (const CodePageSample &sample : samples) {
        const std::optional<std::string> converted
            = WideCharToMultiByte(sample.CodePage, ToUnicodeString(sample.Line), 511);
        const std::optional<QByteArray> line
            = converted ? std::optional(QByteArray::fromStdString(*converted)) : std::nullopt;
        const QString path = dir.filePath(u"cp%1.txt"_s.arg(sample.CodePage));
        QFile file(path);
        QFile small(path + u".small"_s);
        if (!line || !file.open(QIODevice::WriteOnly)
            || file.write(line->repeated(PeakFileSize / line->size())) < 0
            || !small.open(QIODevice::WriteOnly) || small.write(*line) < 0)
            qFatal("cannot write %s", qPrintable(path));
        file.close();
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"LC_ALL"_s, QString::fromLatin1(sample.Locale));
        child.setProcessEnvironment(environment);
        child.start(u"/proc/self/exe"_s, { QString::fromLatin1(PeakChild), path });
        if (!child.waitForFinished(300'000) || child.exitCode() != 0)
            qFatal("the child process failed");
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        const double size = double(file.size());
        std::printf("  %4u  resident %5.2f  address space %5.2f  (%lld characters)\n", sample.CodePage,
            figures.value(0).toDouble() / size, figures.value(1).toDouble() / size,
            figures.value(2).toLongLong());
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && argv[1] == PeakChild)
        return ReportPeakOfLoad(argv[2]);
    const QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("no temporary directory");
    const std::vector<SampleFile> files = WriteSampleFiles(dir);
    for (const SampleFile &file : files) {
        benchmark::RegisterBenchmark(("PlainRead/" + file.Name).c_str(), PlainRead, file)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("LoadTextFile/" + file.Name).c_str(), Load, file)
            ->Unit(benchmark::kMillisecond);
    }

    RatioReport report;
    if (!report.RunSelected(argc, argv))
        return 1;

    std::printf("\nLoad time against a plain read of the same 10 MB file (goal: at most 4):\n");
    for (const SampleFile &file : files) {
        if (const auto ratio = report.Ratio("LoadTextFile/" + file.Name, "PlainRead/" + file.Name))
            std::printf("  %-10s %5.2f\n", file.Name.c_str(), *ratio);
    }
    PrintPeaksOfLoad(dir);
    return 0;
}

// Loading a 10 MB text file against a plain read of the same file, per encoding. The goal
// is at most 4 times the read; the ratios are printed after the figures.

#include "CodePage.h"
#include "RatioReport.h"
#include "TextFile.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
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

} // namespace

int main(int argc, char **argv)
{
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
    return 0;
}

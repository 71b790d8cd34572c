// Files that try to make the loader crash, hang or take too much: a gigabyte of zeros, a
// file that gives fewer bytes than its size says. The kinds of file that load empty or fail
// to open (FIFOs, devices, directories, link loops, 2 GiB) are in tst_textfile. No test here
// may rely on file permissions: CI runs the tests as root.

#include "Exceptions.h"
#include "TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The bytes of this process that are in memory now.
qint64 ResidentBytes()
{
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

} // namespace

class TestHostileFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void GigabyteOfZeros();
    void ShortReadEndsText();
};

// The text ends at the first NUL, so the gigabyte after it is read but never decoded: the
// load takes about the file's size in memory, not three times as much (the bytes and two
// gigabytes of text). The load runs in a child, whose peak resident memory shows it.
void TestHostileFiles::GigabyteOfZeros()
{
    constexpr qint64 Size = qint64(1) << 30;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"zeros.txt"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write("abc\n"), 4);
    // Sparse, so it takes no room on disk.
    QVERIFY(file.resize(Size));
    file.close();

    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        int outcome = 0;
        const qint64 residentBefore = ResidentBytes();
        try {
            if (LoadTextFile(path) != u"abc\r\n"_s)
                outcome = 1;
        } catch (const EOutOfMemory &) {
            outcome = 2;
        }
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        const qint64 peakGrowth = qint64(usage.ru_maxrss) * 1024 - residentBefore;
        std::fprintf(stderr, "the load took %lld MiB at its peak\n", peakGrowth >> 20);
        if (outcome == 0 && peakGrowth > Size + Size / 2)
            outcome = 3;
        _exit(outcome);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    const std::array<const char *, 4> outcomes { "", "another text", "out of memory",
        "more memory than one and a half times the file's size" };
    QVERIFY2(WEXITSTATUS(status) == 0, outcomes.at(WEXITSTATUS(status)));
}

// A sysfs attribute reports a size of one page but reads as a few bytes: the bytes the read
// leaves out stay zero and end the text where the file's content ends.
void TestHostileFiles::ShortReadEndsText()
{
    const QString path = u"/sys/devices/system/cpu/online"_s;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        QSKIP("no sysfs here");
    const QByteArray content = file.readAll();
    if (content.isEmpty() || QFileInfo(path).size() <= content.size())
        QSKIP("the file reads as many bytes as its size");

    QCOMPARE(LoadTextFile(path), QString::fromLatin1(content).replace(u"\n"_s, u"\r\n"_s));
}

QTEST_GUILESS_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"

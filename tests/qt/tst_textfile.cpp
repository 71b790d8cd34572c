// Loading explanation texts from files on Linux: the bytes of a file reach the shared decoding,
// and the file-open errors of POSIX with their messages, special files and descriptors. Files
// are raw bytes written here.

#include "Exceptions.h"
#include "TestSupport.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// What becomes of the working directory before a file is opened by a relative name.
enum class WorkingDirectory { Removed, RemovedAndRecreated, LongerThanPathMax };
Q_DECLARE_METATYPE(WorkingDirectory)

class TestTextFile : public QObject
{
    Q_OBJECT

private:
    static qsizetype OpenFileCount();

    QTemporaryDir TempDir;
    QString StartDir;

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void LoadsText_data();
    void LoadsText();
    void OpenErrors_data();
    void OpenErrors();
    void RelativeNameUsesCurrentDirectory();
    void OpenErrorNamesTruePath_data();
    void OpenErrorNamesTruePath();
    void SpecialFilesLoadEmpty_data();
    void SpecialFilesLoadEmpty();
    void ClosesFileOnEveryPath_data();
    void ClosesFileOnEveryPath();
};

qsizetype TestTextFile::OpenFileCount()
{
    return QDir(u"/proc/self/fd"_s).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size();
}

void TestTextFile::initTestCase()
{
    QVERIFY(TempDir.isValid());
    StartDir = QDir::currentPath();
    QVERIFY(QDir(TempDir.path()).mkpath(u"dir"_s));
    QVERIFY(QFile::link(u"loop"_s, TempDir.filePath(u"loop"_s)));
    QCOMPARE(::mkfifo(QFile::encodeName(TempDir.filePath(u"fifo"_s)).constData(), 0600), 0);
    // Sparse, so it takes no room on disk.
    QFile big(TempDir.filePath(u"big.txt"_s));
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.resize(qint64(1) << 31));
}

void TestTextFile::init()
{
    QVERIFY(QDir::setCurrent(TempDir.path()));
}

void TestTextFile::cleanup()
{
    QDir::setCurrent(StartDir);
}

// The decoding's table is the shared rules' (tests/core/test_rules.cpp); here the bytes come
// from a file, NUL and line ends among them, in the tests' locale's code page.
void TestTextFile::LoadsText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty file") << QByteArray() << QString();
    QTest::newRow("UTF-16LE with mark and a break") << "\xFF\xFE"
                                                       "a\x00\n\x00"
                                                       "b\x00"_ba
                                                    << u"a\r\nb"_s;
    QTest::newRow("no mark: 1250 in the tests' locale") << "\x8Akola"_ba << u"Škola"_s;
}

void TestTextFile::LoadsText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(LoadTextFile(WriteFile(u"text.txt"_s, bytes)), text);
}

void TestTextFile::OpenErrors_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("fullPath"); // relative to the temporary directory
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing file") << u"missing.txt"_s << u"missing.txt"_s << u"No such file or directory"_s;
    QTest::newRow("directory") << u"dir"_s << u"dir"_s << u"Is a directory"_s;
    QTest::newRow("symbolic link loop") << u"loop"_s << u"loop"_s << u"Too many levels of symbolic links"_s;
    QTest::newRow("dot segments folded")
        << u"./dir/../missing.txt"_s << u"missing.txt"_s << u"No such file or directory"_s;
    QTest::newRow("missing in a directory")
        << u"dir/missing.txt"_s << u"dir/missing.txt"_s << u"No such file or directory"_s;
    QTest::newRow("NUL in the name") << u"dir\0x"_s << u"dir\0x"_s << u"Invalid argument"_s;
    QTest::newRow("2 GiB file") << u"big.txt"_s << u"big.txt"_s << u"File too large"_s;
}

void TestTextFile::OpenErrors()
{
    QFETCH(QString, fileName);
    QFETCH(QString, fullPath);
    QFETCH(QString, reason);
    try {
        LoadTextFile(fileName);
        QFAIL("no error raised");
    } catch (const EFOpenError &error) {
        const QString path = QDir::current().filePath(fullPath);
        QCOMPARE(ToQString(error.Message), u"Cannot open file \"%1\". %2"_s.arg(path, reason));
    }
}

void TestTextFile::RelativeNameUsesCurrentDirectory()
{
    QVERIFY(QDir().mkpath(u"one"_s));
    QVERIFY(QDir().mkpath(u"two"_s));
    WriteFile(u"one/t13.txt"_s, "first"_ba);
    WriteFile(u"two/t13.txt"_s, "second"_ba);
    QVERIFY(QDir::setCurrent(u"one"_s));
    QCOMPARE(LoadTextFile(u"t13.txt"_s), u"first"_s);
    QVERIFY(QDir::setCurrent(u"../two"_s));
    QCOMPARE(LoadTextFile(u"t13.txt"_s), u"second"_s);
}

void TestTextFile::OpenErrorNamesTruePath_data()
{
    QTest::addColumn<WorkingDirectory>("directory");
    QTest::addColumn<bool>("namedInFull");
    QTest::newRow("removed") << WorkingDirectory::Removed << false;
    QTest::newRow("removed, another one made under its name")
        << WorkingDirectory::RemovedAndRecreated << false;
    QTest::newRow("path longer than PATH_MAX") << WorkingDirectory::LongerThanPathMax << true;
}

// Qt gives "" for a working directory it cannot read, which would name "/t13_Lab3.txt". The
// message names the file by its full path when the path can be had, else as it was given,
// never by a path that names another file.
void TestTextFile::OpenErrorNamesTruePath()
{
    QFETCH(WorkingDirectory, directory);
    QFETCH(bool, namedInFull);
    const QByteArray gone = QFile::encodeName(TempDir.filePath(u"gone"_s));
    const QByteArray shellDirectory = qgetenv("PWD");
    const QByteArray level(200, 'd');
    QString path = TempDir.path();
    int levels = 0;
    switch (directory) {
    case WorkingDirectory::Removed:
    case WorkingDirectory::RemovedAndRecreated:
        QCOMPARE(::mkdir(gone.constData(), 0700), 0);
        QCOMPARE(::chdir(gone.constData()), 0);
        QCOMPARE(::rmdir(gone.constData()), 0);
        if (directory == WorkingDirectory::RemovedAndRecreated) {
            QCOMPARE(::mkdir(gone.constData(), 0700), 0);
            qputenv("PWD", gone);
        }
        break;
    case WorkingDirectory::LongerThanPathMax:
        for (; path.size() <= 4096; ++levels) {
            QCOMPARE(::mkdir(level.constData(), 0700), 0);
            QCOMPARE(::chdir(level.constData()), 0);
            path += u'/' + QString::fromLatin1(level);
        }
        break;
    }

    QString message;
    try {
        LoadTextFile(u"t13_Lab3.txt"_s);
    } catch (const EFOpenError &error) {
        message = ToQString(error.Message);
    }
    qputenv("PWD", shellDirectory);
    for (; levels > 0; --levels)
        QVERIFY(::chdir("..") == 0 && ::rmdir(level.constData()) == 0);
    ::rmdir(gone.constData());

    const QString named = namedInFull ? path + u"/t13_Lab3.txt"_s : u"t13_Lab3.txt"_s;
    QCOMPARE(message, u"Cannot open file \"%1\". No such file or directory"_s.arg(named));
}

void TestTextFile::SpecialFilesLoadEmpty_data()
{
    QTest::addColumn<QString>("fileName");
    // A FIFO without a writer would block an ordinary open; /dev/zero would never end.
    QTest::newRow("FIFO") << u"fifo"_s;
    QTest::newRow("/dev/zero") << u"/dev/zero"_s;
    QTest::newRow("/dev/null") << u"/dev/null"_s;
    QTest::newRow("/dev/urandom") << u"/dev/urandom"_s;
    // A regular file that reports size 0 however much it holds: only the size taken is read.
    QTest::newRow("file longer than its size") << u"/proc/version"_s;
}

void TestTextFile::SpecialFilesLoadEmpty()
{
    QFETCH(QString, fileName);
    QCOMPARE(LoadTextFile(fileName), QString());
}

void TestTextFile::ClosesFileOnEveryPath_data()
{
    // Every special file, the FIFO among them, and the paths that load or fail.
    SpecialFilesLoadEmpty_data();
    QTest::newRow("loaded") << u"plain.txt"_s;
    QTest::newRow("invalid UTF-8") << u"invalid.txt"_s;
    QTest::newRow("directory") << u"dir"_s;
    QTest::newRow("2 GiB file") << u"big.txt"_s;
}

void TestTextFile::ClosesFileOnEveryPath()
{
    QFETCH(QString, fileName);
    WriteFile(u"plain.txt"_s, "text"_ba);
    WriteFile(u"invalid.txt"_s, "\xEF\xBB\xBF\xFF"_ba);
    const qsizetype before = OpenFileCount();
    try {
        LoadTextFile(fileName);
    } catch (const Exception &) { }
    QCOMPARE(OpenFileCount(), before);
}

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"

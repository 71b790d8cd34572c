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

using namespace Qt::Literals::StringLiterals;

class TestHostileFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void GigabyteOfZeros();
    void ShortReadEndsText();
};

// The text ends at the first NUL, so the gigabyte after it is read but never decoded: the
// load takes about the file's size in memory, not three times as much.
void TestHostileFiles::GigabyteOfZeros()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"zeros.txt"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write("abc\n"), 4);
    // Sparse, so it takes no room on disk.
    QVERIFY(file.resize(qint64(1) << 30));
    file.close();

    try {
        QCOMPARE(LoadTextFile(path), u"abc\r\n"_s);
    } catch (const EOutOfMemory &error) {
        QCOMPARE(error.Message, u"Out of memory"_s);
    }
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

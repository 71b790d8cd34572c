// Hostile files under the six names, loaded by the real window: at start-up and by a click on
// a label or the chart. Whatever the file is, the window must not hang or crash, the memo shows
// the file's text or keeps its old one, a failure reaches the error report, and a later load of
// a good file works. No row may rely on file permissions: CI runs the tests as root.

#include "TApplication.h"
#include "TForm1.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

enum class Kind {
    Fifo,
    FifoWithData,
    DeviceLink,
    LinkLoop,
    DanglingLink,
    Directory,
    SparseTwoGiB,
    InvalidUtf8,
};

const QString GoodText = u"Dobrý text"_s;
const QString OtherText = u"Jiný dobrý text"_s;

} // namespace

class TestHostile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void HostileFile_data();
    void HostileFile();

private:
    void MakeHostile(Kind kind, const QString &name);
    void Trigger(const QString &name);

    TApplication ApplicationObject;
    std::unique_ptr<QTemporaryDir> WorkingDirectory;
    // A writer's end of a FIFO, held open while the window reads the other end.
    int FifoWriter = -1;
    QStringList Reports;
};

void TestHostile::initTestCase()
{
    Application->ReportSink = [this](const QString &text, const QString &) {
        Reports.append(text);
    };
}

void TestHostile::init()
{
    WorkingDirectory = std::make_unique<QTemporaryDir>();
    QVERIFY(WorkingDirectory->isValid());
    QVERIFY(QDir::setCurrent(WorkingDirectory->path()));
    for (const QString &name : { u"t13_zadani.txt"_s, u"t13_Lab1.txt"_s, u"t13_Lab2.txt"_s, u"t13_Lab3.txt"_s,
             u"t13_Lab4.txt"_s, u"t13_Img1.txt"_s })
        WriteFile(name, "\xEF\xBB\xBF" + GoodText.toUtf8());
}

void TestHostile::cleanup()
{
    delete Form1;
    Form1 = nullptr;
    Application->MainForm = nullptr;
    Reports.clear();
    if (FifoWriter >= 0)
        ::close(FifoWriter);
    FifoWriter = -1;
    QVERIFY(QDir::setCurrent(QDir::tempPath()));
    WorkingDirectory.reset();
}

void TestHostile::MakeHostile(Kind kind, const QString &name)
{
    QVERIFY(QFile::remove(name));
    const QByteArray path = QFile::encodeName(name);
    switch (kind) {
    case Kind::Fifo:
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        break;
    case Kind::FifoWithData:
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        // Read and write, so that the open neither blocks nor fails for want of a reader.
        FifoWriter = ::open(path.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(FifoWriter >= 0);
        QCOMPARE(::write(FifoWriter, "data", 4), 4);
        break;
    case Kind::DeviceLink:
        QVERIFY(QFile::link(u"/dev/zero"_s, name));
        break;
    case Kind::LinkLoop:
        QVERIFY(QFile::link(name, name));
        break;
    case Kind::DanglingLink:
        QVERIFY(QFile::link(u"nowhere.txt"_s, name));
        break;
    case Kind::Directory:
        QVERIFY(QDir().mkdir(name));
        break;
    case Kind::SparseTwoGiB: {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(qint64(1) << 31));
        break;
    }
    case Kind::InvalidUtf8:
        WriteFile(name, "\xEF\xBB\xBFplatn\xC3\xA9, pak \xC3\x28");
        break;
    }
}

// The assignment loads at start-up; the others by a click through the window, as a user's
// click goes.
void TestHostile::Trigger(const QString &name)
{
    if (name == u"t13_zadani.txt"_s) {
        Application->CreateForm(Form1);
        return;
    }
    QWidget *control = Form1->Image1;
    if (name != u"t13_Img1.txt"_s) {
        TLabel *labels[] = { Form1->Label1, Form1->Label2, Form1->Label3, Form1->Label4 };
        control = labels[name.at(7).digitValue() - 1];
    }
    QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, control->mapTo(Form1, QPoint(3, 3)));
}

void TestHostile::HostileFile_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("name");
    // The reason of the open error; none when the file loads, which then gives an empty text.
    QTest::addColumn<QString>("reason");

    QTest::newRow("FIFO without a writer") << Kind::Fifo << u"t13_Lab1.txt"_s << QString();
    QTest::newRow("FIFO with a writer and data") << Kind::FifoWithData << u"t13_Lab2.txt"_s << QString();
    QTest::newRow("link to /dev/zero") << Kind::DeviceLink << u"t13_Lab3.txt"_s << QString();
    QTest::newRow("link loop") << Kind::LinkLoop << u"t13_Lab4.txt"_s
                               << u"Too many levels of symbolic links"_s;
    QTest::newRow("dangling link") << Kind::DanglingLink << u"t13_Img1.txt"_s
                                   << u"No such file or directory"_s;
    QTest::newRow("directory") << Kind::Directory << u"t13_Lab1.txt"_s << u"Is a directory"_s;
    QTest::newRow("2 GiB sparse file") << Kind::SparseTwoGiB << u"t13_Img1.txt"_s << u"File too large"_s;
    QTest::newRow("invalid UTF-8 after a mark") << Kind::InvalidUtf8 << u"t13_Lab2.txt"_s << QString();

    QTest::newRow("start-up: FIFO") << Kind::Fifo << u"t13_zadani.txt"_s << QString();
    QTest::newRow("start-up: link to /dev/zero") << Kind::DeviceLink << u"t13_zadani.txt"_s << QString();
    QTest::newRow("start-up: link loop")
        << Kind::LinkLoop << u"t13_zadani.txt"_s << u"Too many levels of symbolic links"_s;
    QTest::newRow("start-up: directory") << Kind::Directory << u"t13_zadani.txt"_s << u"Is a directory"_s;
    QTest::newRow("start-up: 2 GiB sparse file")
        << Kind::SparseTwoGiB << u"t13_zadani.txt"_s << u"File too large"_s;
    QTest::newRow("start-up: invalid UTF-8 after a mark")
        << Kind::InvalidUtf8 << u"t13_zadani.txt"_s << QString();
}

void TestHostile::HostileFile()
{
    QFETCH(Kind, kind);
    QFETCH(QString, name);
    QFETCH(QString, reason);
    const bool atStartUp = name == u"t13_zadani.txt"_s;

    // The memo's text before the hostile load: the resource's line at start-up, else another
    // explanation, loaded from a file that differs from the hostile one's good text.
    QString before = u"Memo1"_s;
    if (!atStartUp) {
        Application->CreateForm(Form1);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        const QString other = name == u"t13_Lab3.txt"_s ? u"t13_Lab4.txt"_s : u"t13_Lab3.txt"_s;
        WriteFile(other, "\xEF\xBB\xBF" + OtherText.toUtf8());
        Trigger(other);
        before = OtherText;
        QCOMPARE(Form1->Memo1->PlainText(), before);
    }

    MakeHostile(kind, name);
    Trigger(name);
    if (reason.isEmpty()) {
        QCOMPARE(Reports, QStringList());
        QCOMPARE(Form1->Memo1->PlainText(), QString());
    } else {
        const QString path = QDir::current().absoluteFilePath(name);
        QCOMPARE(Reports, QStringList(u"Cannot open file \"%1\". %2."_s.arg(path, reason)));
        QCOMPARE(Form1->Memo1->PlainText(), before);
    }

    // The window goes on: a good file under the same name loads, or after start-up the chart's.
    Reports.clear();
    if (atStartUp) {
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        Trigger(u"t13_Img1.txt"_s);
    } else {
        if (kind == Kind::Directory)
            QVERIFY(QDir().rmdir(name));
        else
            QVERIFY(QFile::remove(name));
        WriteFile(name, "\xEF\xBB\xBF" + GoodText.toUtf8());
        Trigger(name);
    }
    QCOMPARE(Reports, QStringList());
    QCOMPARE(Form1->Memo1->PlainText(), GoodText);
}

QTEST_MAIN(TestHostile)
#include "tst_hostile.moc"

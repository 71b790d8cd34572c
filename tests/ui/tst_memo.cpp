// Memo1 with texts that Qt's text widget handles badly: one long paragraph, long words, mixed
// scripts, right-to-left; the six explanation texts against the stock widget; loads under a
// memory limit in a child process; an exception that escapes the handling of an event.
// main() starts the application object as the program does, with its own QApplication.

#include "TApplication.h"
#include "TForm1.h"
#include "TMemo.h"
#include "TextFile.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBoundaryFinder>

#include <memory>
#include <new>
#include <string_view>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

// The piece repeated as often as it fits whole in length units.
QString Repeat(const QString &piece, qsizetype length)
{
    return piece.repeated(length / piece.size());
}

// Holds 16,000,000 units, under the memo's capacity of 16,777,216, in one line.
constexpr qsizetype LimitTextLength = 16'000'000;
constexpr std::string_view LoadUnderLimitChild = "--load-under-limit";
constexpr int NewTextShown = 0;
constexpr int OldTextKeptAndReported = 1;
constexpr int WrongState = 2;

// The address space this process has mapped, in bytes.
rlim_t MappedBytes()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').first().toULongLong() * 1024;
    }
    return 0;
}

// The child process of LoadUnderMemoryLimit: a memo with an old text, scrolled and with its
// caret placed, loads a large file with its address space limited to what it maps now plus
// the given number of megabytes. Ends with NewTextShown, OldTextKeptAndReported or WrongState.
int LoadUnderLimit(int argc, char **argv)
{
    TApplication application(argc, argv);
    const rlim_t extra = std::stoull(argv[2]) * 1024 * 1024;
    const QString oldText = Repeat(u"Starý text, který zůstává.\r\n"_s, 60'000);
    TMemo memo(nullptr, 0, 0, 713, 246, oldText);
    memo.show();
    QTextCursor cursor = memo.textCursor();
    cursor.setPosition(5000);
    memo.setTextCursor(cursor);
    QCoreApplication::processEvents();
    const int scroll = memo.verticalScrollBar()->value();
    bool reported = false;
    Application->ReportSink = [&reported](const QString &text, const QString &) {
        reported = text == u"Out of memory."_s;
    };

    rlimit limit { MappedBytes() + extra, RLIM_INFINITY };
    setrlimit(RLIMIT_AS, &limit);
    Dispatch(
        [&memo, file = QString::fromLocal8Bit(argv[3])](TObject *) {
            memo.Lines->LoadFromFile(file);
        },
        nullptr);
    memo.repaint();
    QCoreApplication::processEvents();
    // The checks need memory of their own.
    limit.rlim_cur = RLIM_INFINITY;
    setrlimit(RLIMIT_AS, &limit);

    const QString shown = memo.PlainText();
    if (shown.size() == LimitTextLength && shown.startsWith(u'q') && !reported)
        return NewTextShown;
    if (reported && shown == QString(oldText).replace(u"\r\n"_s, u"\n"_s)
        && memo.textCursor().position() == 5000 && memo.verticalScrollBar()->value() == scroll)
        return OldTextKeptAndReported;
    return WrongState;
}

class Throwing : public QObject
{
protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw std::bad_alloc();
        return QObject::event(event);
    }
};

} // namespace

class TestMemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void TextReadsBack_data();
    void TextReadsBack();
    void KeysStepOverSoftBreak();
    void OrdinaryTextsLookAsStock_data();
    void OrdinaryTextsLookAsStock();
    void LoadUnderMemoryLimit_data();
    void LoadUnderMemoryLimit();
    void ExceptionInEventLoopIsReported();

private:
    QTemporaryDir WorkingDirectory;
    QStringList Reports;
};

void TestMemo::initTestCase()
{
    QVERIFY(WorkingDirectory.isValid());
    Application->ReportSink = [this](const QString &text, const QString &) {
        Reports.append(text);
    };
}

void TestMemo::cleanup()
{
    delete Form1;
    Form1 = nullptr;
    Application->MainForm = nullptr;
    Reports.clear();
}

void TestMemo::TextReadsBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("breaksAfterBlanks");
    const QString word = QString(6000, u'w') + u' ';
    const QString combined = u"e"_s + QString(20, QChar(0x0301));
    QTest::newRow("one long line") << Repeat(u"abcdefghij"_s, 300'000) << false;
    QTest::newRow("words longer than a block") << Repeat(word, 60'000) << false;
    QTest::newRow("long paragraph of words") << Repeat(u"Slovo a slovo, "_s, 100'000) << true;
    QTest::newRow("mixed scripts and surrogate pairs")
        << Repeat(u"Aж中\U0001F600é"_s + combined, 100'000) << false;
    QTest::newRow("right-to-left") << Repeat(u"שלום مرحبا"_s, 100'000) << true;
    QTest::newRow("right-to-left without blanks") << Repeat(u"שלוםمرحبا"_s, 100'000) << false;
    QTest::newRow("long and short lines, break at the end")
        << u"krátký\r\n"_s + QString(9000, u'x') + u"\r\n\r\n"_s + QString(4097, u'y') + u"\r\n"_s << false;
}

// The text comes back as it was set, from the memo and through the clipboard, however it was
// split into blocks; no block is longer than the limit, and every soft break falls between two
// grapheme clusters.
void TestMemo::TextReadsBack()
{
    QFETCH(QString, text);
    QFETCH(bool, breaksAfterBlanks);
    TMemo memo(nullptr, 0, 0, 713, 246, u"Memo1"_s);
    memo.show();
    memo.SetText(text);
    const QString expected = QString(text).replace(u"\r\n"_s, u"\n"_s);
    QCOMPARE(memo.PlainText(), expected);
    memo.selectAll();
    memo.copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);

    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, expected);
    qsizetype textIndex = 0;
    int softBreaks = 0;
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) {
        QVERIFY(block.length() - 1 <= TMemo::MaxBlockLength);
        if (block.userState() == 1) {
            ++softBreaks;
            clusters.setPosition(textIndex);
            QVERIFY(clusters.isAtBoundary());
            if (breaksAfterBlanks)
                QCOMPARE(expected[textIndex - 1], u' ');
        } else if (block != memo.document()->begin()) {
            ++textIndex; // the line break
        }
        textIndex += block.length() - 1;
    }
    QCOMPARE(textIndex, expected.size());
    QVERIFY(softBreaks > 0);
}

// The same keys on a stock widget and on the memo, across the first soft break, give the same
// text and selection: a soft break costs no keystroke, hides no character from Backspace and
// stays soft when a line break is typed on either side of it.
void TestMemo::KeysStepOverSoftBreak()
{
    const QString text = Repeat(u"abcdefghij"_s, 20'000);
    TMemo memo(nullptr, 0, 0, 713, 246, text);
    QPlainTextEdit stock(text);
    for (QPlainTextEdit *edit : { static_cast<QPlainTextEdit *>(&memo), &stock }) {
        edit->show();
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(TMemo::MaxBlockLength - 2);
        edit->setTextCursor(cursor);
        QTest::keyClick(edit, Qt::Key_Right);
        QTest::keyClick(edit, Qt::Key_Right);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, u"X"_s);
        QTest::keyClick(edit, Qt::Key_Left);
        QTest::keyClick(edit, Qt::Key_Left);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
        edit->copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), u"eXg"_s);
        // A line break typed before and after the soft break is a line break of the text.
        QTest::keyClick(edit, Qt::Key_Return);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(edit, Qt::Key_Left);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QCOMPARE(memo.PlainText(), stock.toPlainText());

    // Delete with the caret just before a soft break, where a click can put it, deletes the
    // character after the break.
    TMemo clicked(nullptr, 0, 0, 713, 246, text);
    QPlainTextEdit clickedStock(text);
    const int firstBlockEnd = clicked.document()->firstBlock().length() - 1;
    QTextCursor cursor = clicked.textCursor();
    cursor.setPosition(firstBlockEnd);
    clicked.setTextCursor(cursor);
    cursor = clickedStock.textCursor();
    cursor.setPosition(firstBlockEnd);
    clickedStock.setTextCursor(cursor);
    QTest::keyClick(&clicked, Qt::Key_Delete);
    QTest::keyClick(&clickedStock, Qt::Key_Delete);
    QCOMPARE(clicked.PlainText(), clickedStock.toPlainText());
}

void TestMemo::OrdinaryTextsLookAsStock_data()
{
    QTest::addColumn<QString>("fileName");
    for (const char *name :
        { "t13_zadani.txt", "t13_Lab1.txt", "t13_Lab2.txt", "t13_Lab3.txt", "t13_Lab4.txt", "t13_Img1.txt" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

// The six texts, at the top and scrolled to their end, pixel for pixel as Qt's own widget
// shows them.
void TestMemo::OrdinaryTextsLookAsStock()
{
    QFETCH(QString, fileName);
    QVERIFY(QDir::setCurrent(QStringLiteral(TEXTS_DIR)));
    Application->CreateForm(Form1);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    auto *stock = new QPlainTextEdit(Form1);
    stock->setGeometry(Form1->Memo1->geometry());
    stock->setTabChangesFocus(true);
    stock->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stock->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stock->show();

    Form1->Memo1->Lines->LoadFromFile(fileName);
    stock->setPlainText(LoadTextFile(fileName));
    QVERIFY(Reports.isEmpty());
    QCOMPARE(Form1->Memo1->grab().toImage(), stock->grab().toImage());
    for (QPlainTextEdit *edit : { static_cast<QPlainTextEdit *>(Form1->Memo1), stock })
        edit->moveCursor(QTextCursor::End);
    QCOMPARE(Form1->Memo1->grab().toImage(), stock->grab().toImage());
}

void TestMemo::LoadUnderMemoryLimit_data()
{
    QTest::addColumn<int>("megabytes");
    for (int megabytes : { 0, 32, 64, 96, 112, 120, 128, 160, 1024 })
        QTest::addRow("%d MB above what the process maps", megabytes) << megabytes;
}

// Every limit ends with the new text shown, or with the old text, caret and scroll position
// kept and "Out of memory." reported: never with a crash, an empty memo or a lost report.
void TestMemo::LoadUnderMemoryLimit()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer cannot run under an address-space limit");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    QSKIP("AddressSanitizer cannot run under an address-space limit");
#endif
#endif
    QFETCH(int, megabytes);
    const QString file = WorkingDirectory.filePath(u"large.txt"_s);
    if (!QFile::exists(file)) {
        QFile large(file);
        QVERIFY(large.open(QIODevice::WriteOnly));
        QCOMPARE(large.write(QByteArray(LimitTextLength, 'q')), LimitTextLength);
    }
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
        { QString::fromLatin1(LoadUnderLimitChild), QString::number(megabytes), file });
    QVERIFY(child.waitForFinished(120'000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == NewTextShown || child.exitCode() == OldTextKeptAndReported,
        qPrintable(u"exit code %1"_s.arg(child.exitCode())));
    if (megabytes >= 1024)
        QCOMPARE(child.exitCode(), NewTextShown);
    if (megabytes == 0)
        QCOMPARE(child.exitCode(), OldTextKeptAndReported);
}

// A std::bad_alloc that leaves the handling of an event outside every handler, as one thrown
// in Qt's own code would, ends in the error report, and the program goes on.
void TestMemo::ExceptionInEventLoopIsReported()
{
    Throwing receiver;
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents(&receiver);
    QCOMPARE(Reports, QStringList { u"Out of memory."_s });
}

int main(int argc, char **argv)
{
    if (argc == 4 && argv[1] == LoadUnderLimitChild)
        return LoadUnderLimit(argc, argv);
    TApplication application(argc, argv);
    TestMemo test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_memo.moc"

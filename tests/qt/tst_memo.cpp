// Memo1 against Qt's own plain text widget as the oracle: the same keys and clicks on texts of
// every shape, the six explanation texts pixel for pixel; text read back whole by the clipboard
// and assistive technology; texts just under the capacity; loads under a memory limit in a
// child process; an exception that escapes the handling of an event.
// main() starts the application object as the program does, with its own QApplication.

#include "Comparison.h"
#include "QtString.h"
#include "TApplication.h"
#include "TForm1.h"
#include "TMemo.h"
#include "TextFile.h"

#include <QAccessible>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <functional>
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

// Texts of every shape, each within one piece of a paragraph, so that the stock widget wraps
// them at the same points.
QList<std::pair<const char *, QString>> Shapes()
{
    return {
        { "short lines", Repeat(u"Řádek a\r\n"_s, 3000) },
        { "empty lines", Repeat(u"\r\n"_s, 2000) + u"konec"_s },
        { "one long line with blanks", Repeat(u"slovo a slovo, "_s, 3900) },
        { "one long line without blanks", Repeat(u"abcdefghij"_s, 4000) },
        { "mixed scripts", Repeat(u"Aж中\U0001F600é e\u0301 Ωμέγα, "_s, 1500) + u"\r\n\r\nx"_s },
        { "right-to-left", Repeat(u"שלום مرحبا abc "_s, 200) + u"\r\n"_s + Repeat(u"שלום עולם\r\n"_s, 300) },
    };
}

constexpr std::string_view LoadUnderLimitChild = "--load-under-limit";
constexpr int NewTextShown = 0;
constexpr int OldTextKeptAndReported = 1;
constexpr int WrongState = 2;
constexpr int SmallTextNotLoaded = 3;

// The shapes of a text just under the capacity that a limit is tried with, as files.
struct LargeShape
{
    const char *Name;
    QByteArray Line;
};

const LargeShape LargeShapes[] = {
    { "crlf", "\r\n" },
    { "a-crlf", "a\r\n" },
    { "98", QByteArray(98, 'q') + "\r\n" },
    { "one-line", "q" },
};

QByteArray LargeFileContent(const QByteArray &line)
{
    return line.repeated((TMemo::Capacity - 1024) / line.size());
}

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
// the given number of megabytes, and then, still under the limit, a small file.
int LoadUnderLimit(int argc, char **argv)
{
    TApplication application(argc, argv);
    const rlim_t extra = std::stoull(argv[2]) * 1024 * 1024;
    const QString oldText = Repeat(u"Starý text, který zůstává.\r\n"_s, 60'000);
    TMemo memo(nullptr, 0, 0, 713, 246, oldText);
    memo.show();
    memo.SetSelection(5000, 5000);
    QCoreApplication::processEvents();
    const qsizetype firstShown = memo.FirstVisiblePosition();
    bool reported = false;
    Application->ReportSink = [&reported](const QString &text, const QString &) {
        reported = text == u"Out of memory."_s;
    };
    const QString large = QString::fromLocal8Bit(argv[3]);
    const QString small = QString::fromLocal8Bit(argv[4]);

    rlimit limit { MappedBytes() + extra, RLIM_INFINITY };
    setrlimit(RLIMIT_AS, &limit);
    Dispatch(
        [&memo, &large](TObject *) {
            memo.Lines->LoadFromFile(ToUnicodeString(large));
        },
        nullptr);
    memo.repaint();
    QCoreApplication::processEvents();
    const bool oldKept = memo.PlainText() == QString(oldText).replace(u"\r\n"_s, u"\n"_s)
        && memo.CaretPosition() == 5000 && memo.FirstVisiblePosition() == firstShown;
    const bool newShown = !reported && memo.PlainText().size() > 1'000'000;
    bool smallReported = false;
    Application->ReportSink = [&smallReported](const QString &, const QString &) {
        smallReported = true;
    };
    Dispatch(
        [&memo, &small](TObject *) {
            memo.Lines->LoadFromFile(ToUnicodeString(small));
        },
        nullptr);
    memo.repaint();
    QCoreApplication::processEvents();
    limit.rlim_cur = RLIM_INFINITY;
    setrlimit(RLIMIT_AS, &limit);

    if (smallReported || memo.PlainText() != u"malý"_s)
        return SmallTextNotLoaded;
    if (newShown)
        return NewTextShown;
    if (reported && oldKept)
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

// A stock widget set up as the memo is.
std::unique_ptr<QPlainTextEdit> StockMemo(QWidget *parent, const QString &text)
{
    auto stock = std::make_unique<QPlainTextEdit>(parent);
    stock->setGeometry(0, 0, 713, 246);
    stock->setTabChangesFocus(true);
    stock->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stock->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stock->setPlainText(QString(text).replace(u"\r\n"_s, u"\n"_s));
    return stock;
}

// The memo with a stock widget set up as it is below it, in a window that is shown.
struct BesideStock
{
    explicit BesideStock(const QString &text)
        : memo(&window, 0, 0, 713, 246, text)
        , stock(StockMemo(&window, text))
    {
        window.resize(800, 600);
        stock->move(0, 300);
        window.show();
    }

    QWidget window;
    TMemo memo;
    std::unique_ptr<QPlainTextEdit> stock;
};

// The stock widget with the data it drags.
class DraggingStock : public QPlainTextEdit
{
public:
    using QPlainTextEdit::createMimeDataFromSelection;
    using QPlainTextEdit::QPlainTextEdit;
};

// Drops text on a widget's viewport as a drag would end there; the action taken, or
// IgnoreAction when the widget refused the drop.
Qt::DropAction Drop(QWidget *target, QPoint point, const QMimeData *mime, Qt::KeyboardModifiers modifiers)
{
    QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, modifiers);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return Qt::IgnoreAction;
    QDropEvent drop(point, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, modifiers);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

// What a widget shows, in one pixel format whatever the widget paints into.
QImage Pixels(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The same script on the memo and on Qt's widget set up as it is, compared after every step.
void VerifyAgree(const QString &text, const QStringList &script)
{
    const Stock::Case testCase { Stock::Control::Memo, 713, text, Stock::Script(script) };
    const Stock::Outcome outcome = Stock::Play(testCase);
    QVERIFY2(outcome.Agreed(), qPrintable(Stock::Disagreement(testCase, outcome)));
}

// A text of a file, with its CR LF line ends as the memo keeps them.
QString WithLineFeeds(const QString &text)
{
    return QString(text).replace(u"\r\n"_s, u"\n"_s);
}

} // namespace

class TestMemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void TextReadsBack_data();
    void TextReadsBack();
    void ActsAsStock_data();
    void ActsAsStock();
    void RandomActionsAsStock_data();
    void RandomActionsAsStock();
    void AutoScrollsAsStock_data();
    void AutoScrollsAsStock();
    void DragsSelectionAsStock_data();
    void DragsSelectionAsStock();
    void TakesDropsAsStock();
    void EditsAndViewAsStock_data();
    void EditsAndViewAsStock();
    void HooksLeftOfLinesStayAsStock();
    void PrimarySelectionAsStock();
    void ContextMenuAsStock();
    void ReadAsStock();
    void ReadsOnAndBack_data();
    void ReadsOnAndBack();
    void LooksAsStock_data();
    void LooksAsStock();
    void EditsKeepPiecesOfLongParagraph_data();
    void EditsKeepPiecesOfLongParagraph();
    void LargeTextsStayResponsive();
    void LoadUnderMemoryLimit_data();
    void LoadUnderMemoryLimit();
    void ExceptionInEventLoopIsReported();

private:
    QTemporaryDir WorkingDirectory;
    QStringList Reports;
};

void TestMemo::initTestCase()
{
    Stock::Prepare();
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
    const QString word = QString(6000, u'w') + u' ';
    const QString combined = u"e"_s + QString(20, QChar(0x0301));
    QTest::newRow("one long line") << Repeat(u"abcdefghij"_s, 300'000);
    QTest::newRow("words longer than a piece") << Repeat(word, 60'000);
    QTest::newRow("long paragraph of words") << Repeat(u"Slovo a slovo, "_s, 100'000);
    QTest::newRow("mixed scripts and surrogate pairs") << Repeat(u"Aж中\U0001F600é"_s + combined, 100'000);
    QTest::newRow("right-to-left") << Repeat(u"שלום مرحبا"_s, 100'000);
    QTest::newRow("many short lines") << Repeat(u"a\r\n"_s, 300'000);
    QTest::newRow("lone CR, LF and paragraph separators") << u"a\rb\nc\u2029d\r\n"_s;
}

// The text comes back as it was set, with LF line ends, from the memo, through the clipboard
// and to assistive technology, with no break where a line wraps or a paragraph is cut.
void TestMemo::TextReadsBack()
{
    QFETCH(QString, text);
    TMemo memo(nullptr, 0, 0, 713, 246, u"Memo1"_s);
    memo.show();
    memo.SetText(text);
    QString expected = text;
    expected.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n').replace(QChar::ParagraphSeparator, u'\n');
    QCOMPARE(memo.PlainText(), expected);
    QTest::keyClick(&memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&memo, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&memo);
    QVERIFY(accessible && accessible->textInterface());
    QAccessibleTextInterface *textInterface = accessible->textInterface();
    QCOMPARE(textInterface->characterCount(), expected.size());
    QCOMPARE(textInterface->text(0, -1), expected);
    QCOMPARE(accessible->text(QAccessible::Value), expected);
    const int middle = int(expected.size() / 2);
    QCOMPARE(textInterface->text(middle, middle + 100), expected.mid(middle, 100));

    // Ctrl+End reaches the end, and Ctrl+Home the start.
    QTest::keyClick(&memo, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(memo.CaretPosition(), expected.size());
    QVERIFY(memo.FirstVisiblePosition() > 0 || expected.size() < 1000);
    QTest::keyClick(&memo, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(memo.CaretPosition(), 0);
    QCOMPARE(memo.FirstVisiblePosition(), 0);
}

void TestMemo::ActsAsStock_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("steps");
    const QStringList keys { u"Down"_s, u"Down"_s, u"Right"_s, u"Shift+Right"_s, u"End"_s, u"Ctrl+Left"_s,
        u"Ctrl+Shift+Right"_s, u"Up"_s, u"Shift+Home"_s, u"PgDown"_s, u"PgDown"_s, u"Shift+PgUp"_s,
        u"Ctrl+End"_s, u"Up"_s, u"Left"_s, u"'novy text"_s, u"Return"_s, u"Backspace"_s, u"Backspace"_s,
        u"Ctrl+Z"_s, u"Ctrl+Y"_s, u"Ctrl+Home"_s, u"Del"_s, u"Ctrl+Shift+End"_s, u"Ctrl+X"_s, u"Ctrl+V"_s,
        u"Ctrl+V"_s, u"Ctrl+Z"_s, u"Ctrl+A"_s, u"Right"_s };
    const QStringList clicks { u"@30,10"_s, u"Shift+@200,60"_s, u"@100,30"_s, u"Shift+@300,60"_s,
        u"@150,30"_s, u"@@300,45"_s, u"@600,200"_s, u"Shift+Down"_s, u"@5,2"_s };
    for (const auto &[name, text] : Shapes()) {
        QTest::addRow("keys, %s", name) << WithLineFeeds(text) << keys;
        QTest::addRow("clicks, %s", name) << WithLineFeeds(text) << clicks;
    }
    // Up and down keep the caret's x over a shorter line between.
    QTest::newRow("keys, a short line between long ones")
        << u"abcdefghijkl\nab\nabcdefghijkl\nabcdefghijkl"_s
        << QStringList { u"End"_s, u"Down"_s, u"Down"_s, u"Shift+Down"_s, u"Up"_s, u"Up"_s, u"Shift+Up"_s };
}

// The same keys and clicks on the memo and on Qt's own widget leave the same text, caret,
// selection, undo, clipboard and view, whatever the shape of the text.
void TestMemo::ActsAsStock()
{
    QFETCH(QString, text);
    QFETCH(QStringList, steps);
    VerifyAgree(text, steps);
}

void TestMemo::RandomActionsAsStock_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("seed");
    const auto shapes = Shapes();
    // MEMO_RANDOM_SEEDS=FIRST-LAST runs those seeds on every shape in place of the ones below.
    if (const QString range = qEnvironmentVariable("MEMO_RANDOM_SEEDS"); !range.isEmpty()) {
        const quint32 first = range.section(u'-', 0, 0).toUInt();
        const QString last = range.section(u'-', 1, 1);
        for (quint32 seed = first; seed <= (last.isEmpty() ? first : last.toUInt()); ++seed) {
            for (const auto &[name, text] : shapes)
                QTest::addRow("%s, seed %u", name, seed) << WithLineFeeds(text) << seed;
        }
        return;
    }
    // Seeds whose 150 steps run to the end, reaching no deliberate difference.
    const quint32 seeds[] = { 1, 4, 5, 2, 7, 9 };
    for (qsizetype i = 0; i < shapes.size(); ++i)
        QTest::addRow("%s", shapes[i].first) << WithLineFeeds(shapes[i].second) << seeds[i];
    // Seeds that once found a fault on one of the long lines, and now run to the end.
    const std::pair<qsizetype, quint32> found[]
        = { { 2, 44 }, { 3, 44 }, { 2, 279 }, { 3, 87 }, { 2, 305 }, { 3, 305 } };
    for (const auto &[shape, seed] : found)
        QTest::addRow("%s, seed %u", shapes[shape].first, seed)
            << WithLineFeeds(shapes[shape].second) << seed;
}

// Seeded generated steps of every kind (Comparison.h), the same on both widgets, on texts of
// every shape.
void TestMemo::RandomActionsAsStock()
{
    QFETCH(QString, text);
    QFETCH(quint32, seed);
    Stock::SeededChoices choices(seed);
    const Stock::Case testCase { Stock::Control::Memo, 713, text,
        Stock::GenerateSteps(choices, Stock::Control::Memo, 713, 150) };
    const Stock::Outcome outcome = Stock::Play(testCase);
    // A sweep of other seeds may end at a deliberate difference.
    const bool ended
        = qEnvironmentVariableIsSet("MEMO_RANDOM_SEEDS") ? !outcome.Difference : outcome.Agreed();
    QVERIFY2(ended, qPrintable(Stock::Disagreement(testCase, outcome)));
}

void TestMemo::AutoScrollsAsStock_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("far");
    QTest::newRow("short lines") << Repeat(u"Řádek a\r\n"_s, 3000) << qsizetype(400);
    QTest::newRow("one long line") << Repeat(u"slovo a slovo, "_s, 3900) << qsizetype(600);
}

// The mouse held below and then above the view while it selects scrolls the view and extends
// the selection on a timer, as in Qt's widget; released where the view has scrolled past the
// given text position, it leaves the same selection and view.
void TestMemo::AutoScrollsAsStock()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, far);
    const Stock::MemoPair pair(713, WithLineFeeds(text));
    TMemo &memo = *pair.Own();
    QPlainTextEdit *stock = pair.Stock();
    const auto stockFirstShown = [&stock] {
        // The start of the first line shown, below the top margin.
        return qsizetype(stock->cursorForPosition(QPoint(0, 5)).position());
    };
    const auto select
        = [](QWidget *viewport, QPoint press, QPoint hold, const std::function<bool()> &reached) {
              QTest::mousePress(viewport, Qt::LeftButton, {}, press);
              QCursor::setPos(viewport->mapToGlobal(hold));
              QMouseEvent move(
                  QEvent::MouseMove, hold, viewport->mapToGlobal(hold), Qt::NoButton, Qt::LeftButton, {});
              QApplication::sendEvent(viewport, &move);
              const bool done = QTest::qWaitFor(reached, 20'000);
              QTest::mouseRelease(viewport, Qt::LeftButton, {}, hold);
              return done;
          };
    const QPoint below(300, memo.viewport()->height() + 30);
    const QPoint above(100, -20);
    for (const bool down : { true, false }) {
        QVERIFY(select(memo.viewport(), { 200, 100 }, down ? below : above, [&memo, far, down] {
            return down ? memo.FirstVisiblePosition() >= far : memo.FirstVisiblePosition() <= far / 2;
        }));
        QVERIFY(select(stock->viewport(), { 200, 100 }, down ? below : above, [&stockFirstShown, far, down] {
            return down ? stockFirstShown() >= far : stockFirstShown() <= far / 2;
        }));
        QCOMPARE(memo.CaretPosition(), stock->textCursor().position());
        QCOMPARE(memo.SelectionAnchor(), stock->textCursor().anchor());
        QCOMPARE(memo.FirstVisiblePosition(), stockFirstShown());
        // The next press is outside any selection.
        memo.SetSelection(memo.CaretPosition(), memo.CaretPosition());
        QTextCursor cursor = stock->textCursor();
        cursor.clearSelection();
        stock->setTextCursor(cursor);
    }
}

void TestMemo::DragsSelectionAsStock_data()
{
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("end");
    QTest::addColumn<qsizetype>("dropAt");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("elsewhere");
    // The text's lines are "řádek N, slovo" and so on, 16 units with the line end.
    QTest::newRow("moved down") << qsizetype(3) << qsizetype(30) << qsizetype(70) << Qt::KeyboardModifiers()
                                << false;
    QTest::newRow("moved up") << qsizetype(50) << qsizetype(60) << qsizetype(5) << Qt::KeyboardModifiers()
                              << false;
    QTest::newRow("moved into itself")
        << qsizetype(3) << qsizetype(30) << qsizetype(20) << Qt::KeyboardModifiers() << false;
    QTest::newRow("moved into itself from the end")
        << qsizetype(3) << qsizetype(320) << qsizetype(250) << Qt::KeyboardModifiers() << false;
    QTest::newRow("copied with Ctrl") << qsizetype(3) << qsizetype(30) << qsizetype(70)
                                      << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    QTest::newRow("moved to another widget")
        << qsizetype(3) << qsizetype(30) << qsizetype(-1) << Qt::KeyboardModifiers() << true;
    QTest::newRow("copied to another widget") << qsizetype(3) << qsizetype(30) << qsizetype(-1)
                                              << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
    QTest::newRow("dropped nowhere") << qsizetype(3) << qsizetype(30) << qsizetype(-1)
                                     << Qt::KeyboardModifiers() << false;
}

// A press inside the selection and a move past the drag distance drag the selected text as
// Qt's widget gives it; where it is dropped it moves or is copied as Qt's widget does it, and
// one undo takes the drop back. The offscreen platform runs no drag, so the memo's drag is
// run here and Qt's widget's drop is done as that widget does it.
void TestMemo::DragsSelectionAsStock()
{
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, end);
    QFETCH(qsizetype, dropAt);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, elsewhere);
    QString text;
    for (int i = 0; i < 20; ++i)
        text += u"řádek %1, slovo\n"_s.arg(i, 2, 10, QChar(u'0'));
    QWidget window;
    window.resize(800, 600);
    TMemo memo(&window, 0, 0, 713, 246, text);
    DraggingStock stock(&window);
    stock.setGeometry(0, 300, 713, 246);
    stock.setPlainText(text);
    QLineEdit other(&window);
    other.setGeometry(720, 0, 70, 24);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    memo.SetSelection(start, end);
    QTextCursor cursor = stock.textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    stock.setTextCursor(cursor);
    const auto firstShown = [&memo, &stock](const char *after) {
        const qsizetype shown = memo.PositionAt(memo.viewport()->pos() + QPoint(1, 1));
        const int stockShown = stock.cursorForPosition(QPoint(1, 1)).position();
        QVERIFY2(shown == stockShown,
            qPrintable(u"first shown %1, stock %2 after %3"_s.arg(shown)
                           .arg(stockShown)
                           .arg(QLatin1StringView(after))));
    };
    firstShown("selecting");
    const std::unique_ptr<QMimeData> stockData(stock.createMimeDataFromSelection());
    const auto pointOf = [&stock](qsizetype position) {
        QTextCursor at = stock.textCursor();
        at.setPosition(int(position));
        return stock.cursorRect(at).center() + QPoint(1, 0);
    };

    // Without a running drag a drop proposes a copy, unless Shift proposes a move as the memo's
    // drag does.
    const bool move = !(modifiers & Qt::ControlModifier);
    const Qt::KeyboardModifiers dropModifiers = move ? Qt::ShiftModifier : modifiers;
    int drags = 0;
    TMemo::RunDrag = [&](QDrag &drag) {
        ++drags;
        [&] {
            QVERIFY(drag.mimeData()->hasText());
            QCOMPARE(drag.mimeData()->text(), stockData->text());
        }();
        if (elsewhere)
            return Drop(&other, { 5, 5 }, drag.mimeData(), dropModifiers);
        if (dropAt >= 0)
            return Drop(memo.viewport(), pointOf(dropAt), drag.mimeData(), dropModifiers);
        return Qt::IgnoreAction;
    };
    const QPoint press = pointOf((start + end) / 2);
    QTest::mousePress(memo.viewport(), Qt::LeftButton, {}, press);
    for (int step = 1; step <= 2 * QApplication::startDragDistance(); step += 3)
        QTest::mouseMove(memo.viewport(), press + QPoint(step, 0));
    QTest::mouseRelease(memo.viewport(), Qt::LeftButton, {}, press);
    TMemo::RunDrag = nullptr;
    QCOMPARE(drags, 1);

    // Qt's widget: the drop takes out the selection it was dragged from and inserts the text
    // at the drop point in one edit; a move elsewhere takes the selection out after it.
    if (elsewhere) {
        QCOMPARE(other.text(), stockData->text());
        if (move)
            cursor.removeSelectedText();
        stock.setTextCursor(cursor);
    } else if (dropAt >= 0) {
        QTextCursor insertion = stock.cursorForPosition(pointOf(dropAt));
        insertion.beginEditBlock();
        if (move)
            cursor.removeSelectedText();
        insertion.insertText(stockData->text());
        insertion.endEditBlock();
        stock.setTextCursor(insertion);
    }
    const auto compare = [&memo, &stock](const char *after) {
        QVERIFY2(memo.PlainText() == stock.toPlainText(), after);
        QVERIFY2(memo.CaretPosition() == stock.textCursor().position(),
            qPrintable(u"caret %1, stock %2 after %3"_s.arg(memo.CaretPosition())
                           .arg(stock.textCursor().position())
                           .arg(QLatin1StringView(after))));
        QVERIFY2(memo.SelectionAnchor() == stock.textCursor().anchor(), after);
    };
    compare("drop");
    firstShown("drop");
    QTest::keyClick(&memo, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&stock, Qt::Key_Z, Qt::ControlModifier);
    compare("undo");
    QTest::keyClick(&memo, Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(&stock, Qt::Key_Y, Qt::ControlModifier);
    compare("redo");
}

// Text dropped from elsewhere goes in where it is dropped, with or without Ctrl, as in Qt's
// widget; data without text is refused.
void TestMemo::TakesDropsAsStock()
{
    const Stock::MemoPair pair(713, Repeat(u"Řádek a\n"_s, 100));
    TMemo &memo = *pair.Own();
    QPlainTextEdit *stock = pair.Stock();
    QMimeData dropped;
    dropped.setText(u"vložený\r\ntext"_s);
    // A drag hovering shows where it would drop as Qt's widget does.
    QImage hovered[2];
    for (int i = 0; i < 2; ++i) {
        QWidget *viewport = i == 0 ? memo.viewport() : stock->viewport();
        QDragEnterEvent enter({ 40, 30 }, Qt::CopyAction, &dropped, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move({ 60, 50 }, Qt::CopyAction, &dropped, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
        hovered[i] = Pixels(viewport);
        QDragLeaveEvent leave;
        QApplication::sendEvent(viewport, &leave);
    }
    QCOMPARE(hovered[0], hovered[1]);
    QVERIFY(hovered[1] != Pixels(stock->viewport()));
    QMimeData image;
    image.setImageData(QImage(2, 2, QImage::Format_RGB32));

    const struct
    {
        const QMimeData *Mime;
        QPoint Point;
        Qt::KeyboardModifiers Modifiers;
    } drops[] = {
        { &dropped, { 40, 30 }, {} },
        { &dropped, { 600, 100 }, Qt::ControlModifier },
        { &image, { 40, 30 }, {} },
    };

    for (const auto &drop : drops) {
        QCOMPARE(Drop(memo.viewport(), drop.Point, drop.Mime, drop.Modifiers),
            Drop(stock->viewport(), drop.Point, drop.Mime, drop.Modifiers));
        QCOMPARE(memo.PlainText(), stock->toPlainText());
        QCOMPARE(memo.CaretPosition(), stock->textCursor().position());
        QCOMPARE(memo.SelectionAnchor(), stock->textCursor().anchor());
    }
    QTest::keyClick(&memo, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(stock, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(memo.PlainText(), stock->toPlainText());
    QCOMPARE(memo.CaretPosition(), stock->textCursor().position());
}

void TestMemo::EditsAndViewAsStock_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("steps");
    const QString lines = Repeat(u"řádek s nějakými slovy a ještě jedním j\n"_s, 4000);
    const QString words = u"alpha beta gamma delta epsilon\nzeta eta theta"_s;
    QTest::newRow("emoji, joiners and private use, a key event each")
        << u"abc"_s
        << QStringList { u"End"_s, u"'\U0001F600"_s, u"'\u200D"_s, u"'\u200C"_s, u"'\uE000"_s, u"'\u200F"_s };
    QTest::newRow("Ctrl+K at the end of a paragraph")
        << u"abc\ndef"_s << QStringList { u"End"_s, u"Ctrl+K"_s };
    QTest::newRow("Ctrl+K inside a paragraph")
        << u"abc\ndef"_s << QStringList { u"Right"_s, u"Ctrl+K"_s, u"Ctrl+K"_s };
    QTest::newRow("Ctrl+A keeps the view") << lines << QStringList { u"Ctrl+A"_s };
    QTest::newRow("a key that cannot move scrolls back to the caret")
        << lines << QStringList { u"*-3"_s, u"Ctrl+Left"_s, u"*-2"_s, u"Up"_s };
    QTest::newRow("a word move that cannot be made ends the selection")
        << lines << QStringList { u"Ctrl+Shift+End"_s, u"Ctrl+Right"_s };
    QTest::newRow("Shift and Ctrl with the wheel scroll a page")
        << lines << QStringList { u"Shift+*-1"_s, u"Ctrl+*-2"_s, u"Shift+*1"_s, u"*-1"_s };
    QTest::newRow("a click on the partly shown last line shows it")
        << lines << QStringList { u"@30,240"_s, u"@@30,240"_s };
    QTest::newRow("Shift+click after a double click extends by words")
        << words << QStringList { u"@@[8]"_s, u"Shift+@[19]"_s };
    QTest::newRow("Shift+click before a double-clicked word extends by words")
        << words << QStringList { u"@@[19]"_s, u"Shift+@[8]"_s };
    QTest::newRow("Shift+click on the next line after a double click")
        << words << QStringList { u"@@[8]"_s, u"Shift+@[41]"_s };
    QTest::newRow("typing over a word is undone at once")
        << words << QStringList { u"@@[8]"_s, u"'r"_s, u"'j"_s, u"'n"_s, u"'Q"_s, u"Ctrl+Z"_s, u"Ctrl+Z"_s };
    QTest::newRow("Delete twice is undone at once")
        << u"kyxz"_s << QStringList { u"Right"_s, u"Del"_s, u"Del"_s, u"Ctrl+Z"_s, u"Ctrl+Shift+Z"_s };
    QTest::newRow("Backspace twice is undone at once")
        << u"kyxz"_s
        << QStringList { u"End"_s, u"Backspace"_s, u"Backspace"_s, u"Ctrl+Z"_s, u"Ctrl+Shift+Z"_s };
    QTest::newRow("Delete and Backspace are undone at once")
        << u"kyxz"_s
        << QStringList { u"Right"_s, u"Right"_s, u"Del"_s, u"Backspace"_s, u"Del"_s, u"Ctrl+Z"_s };
    QTest::newRow("a removed paragraph break is an undo of its own")
        << u"ab\ncd\nef"_s
        << QStringList { u"End"_s, u"Del"_s, u"Del"_s, u"Ctrl+Z"_s, u"Down"_s, u"Home"_s, u"Backspace"_s,
               u"Backspace"_s, u"Ctrl+Z"_s, u"Ctrl+Z"_s };
    QTest::newRow("typing after a redo, with an insertion undone between, is an undo of its own")
        << QString()
        << QStringList { u"'a"_s, u"Shift+Home"_s, u"'b"_s, u"Ctrl+Z"_s, u"Ctrl+Z"_s, u"Ctrl+Shift+Z"_s,
               u"'c"_s, u"Ctrl+Z"_s };
    QTest::newRow("typing after a redo goes on it")
        << QString() << QStringList { u"'a"_s, u"Ctrl+Z"_s, u"Ctrl+Shift+Z"_s, u"'c"_s, u"Ctrl+Z"_s };
    QTest::newRow("Delete after a move away is an undo of its own")
        << u"kyxz"_s << QStringList { u"Del"_s, u"End"_s, u"Backspace"_s, u"Ctrl+Z"_s };
}

// What the screen shows after a selection is made in a wrapped paragraph, not a fresh paint:
// Qt's widget repaints only the lines whose selection changed, so the hooks of "j" that reach
// left of the other lines stay on the screen, although a fresh paint of it would cut them off.
void TestMemo::HooksLeftOfLinesStayAsStock()
{
    BesideStock beside(Repeat(u"jumps "_s, 2400));
    QVERIFY(QTest::qWaitForWindowExposed(&beside.window));
    QWidget *const widgets[] = { &beside.memo, beside.stock.get() };
    const auto screen = [&beside] {
        return beside.window.screen()
            ->grabWindow(beside.window.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    for (QWidget *widget : widgets)
        QTest::keyClick(widget, Qt::Key_Right, Qt::ShiftModifier);
    // Both have drawn their selection.
    QImage shown;
    const auto drawn = [&] {
        shown = screen();
        for (QWidget *widget : widgets) {
            const QColor highlight = widget->palette().color(
                widget->hasFocus() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
            const QImage part = shown.copy(widget->geometry());
            bool found = false;
            for (int y = 0; y < part.height() && !found; ++y)
                for (int x = 0; x < part.width() && !found; ++x)
                    found = part.pixelColor(x, y) == highlight;
            if (!found)
                return false;
        }
        return true;
    };
    QTRY_VERIFY(drawn());
    const auto leftColumns = [&shown](const QWidget *widget) {
        return shown.copy(QRect(widget->pos(), QSize(6, widget->height())));
    };
    QCOMPARE(leftColumns(&beside.memo), leftColumns(beside.stock.get()));
}

// Keys, typing, clicks and the wheel leave the memo's text, caret, selection, undo and first
// line shown as Qt's widget leaves them.
void TestMemo::EditsAndViewAsStock()
{
    QFETCH(QString, text);
    QFETCH(QStringList, steps);
    VerifyAgree(text, steps);
}

// On X11 a middle click pastes the primary selection at the click, and Ctrl+Shift+Insert pastes
// it at the caret, as in Qt's widget.
void TestMemo::PrimarySelectionAsStock()
{
    if (!QGuiApplication::clipboard()->supportsSelection())
        QSKIP("The platform has no primary selection");
    const QString text = u"první řádek\ndruhý řádek"_s;
    const Stock::Case testCase { Stock::Control::Memo, 713, text,
        Stock::Script({ u"=schránka"_s, u"%výběr"_s, u"~[16]"_s, u"Ctrl+Home"_s, u"Ctrl+Shift+Ins"_s }) };
    Stock::MemoPair pair(testCase.Width, testCase.StartText);
    const Stock::Outcome outcome = pair.Play(testCase.Steps);
    QVERIFY2(outcome.Agreed(), qPrintable(Stock::Disagreement(testCase, outcome)));
    QVERIFY(pair.Own()->PlainText().contains(u"výběr"_s));
}

// The edit menu has Qt's widget's entries, states and shortcuts, with the shortcuts shown or
// not as the application asks.
void TestMemo::ContextMenuAsStock()
{
    const auto texts = [](QMenu *menu) {
        const std::unique_ptr<QMenu> owned(menu);
        QStringList entries;
        for (const QAction *action : menu->actions())
            entries.append(action->text() + (action->isEnabled() ? u" on"_s : u" off"_s));
        return entries;
    };
    TMemo memo(nullptr, 0, 0, 713, 246, u"text"_s);
    const std::unique_ptr<QPlainTextEdit> stock = StockMemo(nullptr, u"text"_s);
    QGuiApplication::clipboard()->setText(u"x"_s);
    const auto restore = qScopeGuard([] {
        QCoreApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus, false);
    });
    for (const bool hide : { false, true }) {
        QCoreApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus, hide);
        QCOMPARE(texts(memo.createStandardContextMenu()), texts(stock->createStandardContextMenu()));
        QTest::keyClick(&memo, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(stock.get(), Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(texts(memo.createStandardContextMenu()), texts(stock->createStandardContextMenu()));
    }
}

// Assistive technology reads the memo's lines, words and paragraphs as Qt's widget gives them:
// the wrapped line as the line, the word before a blank at the blank, a paragraph of many pieces
// whole. (That caret moves reach a screen reader as caret moves, and what it then says, the test
// with Orca checks.)
void TestMemo::ReadAsStock()
{
    const QString sentence = u"Program rozebere zadaný text a stiskněte tlačítko potom zjistí výsledek. "_s;
    const QString tail = u"\n\nkrátký řádek  se dvěma mezerami\nkonec"_s;
    constexpr auto Line = QAccessible::LineBoundary;
    constexpr auto Word = QAccessible::WordBoundary;
    constexpr auto Paragraph = QAccessible::ParagraphBoundary;
    const auto compare = [](const QString &text, std::initializer_list<int> offsets,
                             std::initializer_list<QAccessible::TextBoundaryType> boundaries) {
        const Stock::MemoPair pair(713, text);
        QAccessibleTextInterface *readers[2] = {
            QAccessible::queryAccessibleInterface(pair.Own())->textInterface(),
            QAccessible::queryAccessibleInterface(pair.Stock())->textInterface(),
        };
        QVERIFY(readers[0] && readers[1]);
        for (const int offset : offsets) {
            for (const auto boundary : boundaries) {
                int start[2] = {};
                int end[2] = {};
                QString texts[2];
                for (int i = 0; i < 2; ++i)
                    texts[i] = readers[i]->textAtOffset(offset, boundary, &start[i], &end[i]);
                const QByteArray where
                    = "at " + QByteArray::number(offset) + ", boundary " + QByteArray::number(boundary);
                QVERIFY2(texts[0] == texts[1], where.constData());
                QVERIFY2(start[0] == start[1] && end[0] == end[1], where.constData());
            }
        }
    };
    const QString text = Repeat(sentence, 700) + tail;
    const int size = int(text.size());
    compare(text, { 0, 5, 16, 17, 120, 200, size - 40, size - 37, size - 30, size - 6, size },
        { Line, Word, Paragraph });
    if (QTest::currentTestFailed())
        return;
    // Past its first piece the memo wraps a long paragraph otherwise than Qt's widget: no lines.
    const int end = int(Repeat(sentence, 12000).size());
    compare(Repeat(sentence, 12000) + tail, { 0, 5000, end - 3, end, end + 1 }, { Word, Paragraph });
}

void TestMemo::ReadsOnAndBack_data()
{
    QTest::addColumn<int>("boundary");
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("after");
    QTest::addColumn<QString>("read");
    QTest::addColumn<int>("start");
    const auto row = [](const char *name, QAccessible::TextBoundaryType boundary, int offset, bool after,
                         const QString &read, int start) {
        QTest::newRow(name) << int(boundary) << offset << after << read << start;
    };
    // In "Dva  slova, čárka.\n\nkonec"; -1: nothing to read.
    row("character after, before a blank", QAccessible::CharBoundary, 2, true, u" "_s, 3);
    row("character after, at a blank", QAccessible::CharBoundary, 3, true, u" "_s, 4);
    row("character before the first", QAccessible::CharBoundary, 0, false, QString(), -1);
    row("character after the last", QAccessible::CharBoundary, 24, true, QString(), -1);
    row("word after, past the blanks", QAccessible::WordBoundary, 0, true, u"slova"_s, 5);
    row("word after, a separator", QAccessible::WordBoundary, 5, true, u","_s, 10);
    row("word after, past the line ends", QAccessible::WordBoundary, 17, true, u"konec"_s, 20);
    row("word before", QAccessible::WordBoundary, 10, false, u"slova"_s, 5);
    row("line after, past the empty line", QAccessible::LineBoundary, 0, true, u"konec"_s, 20);
    row("line before, the empty line", QAccessible::LineBoundary, 20, false, QString(), 19);
    row("line before the empty line", QAccessible::LineBoundary, 19, false, u"Dva  slova, čárka."_s, 0);
    row("line before the first", QAccessible::LineBoundary, 5, false, QString(), -1);
    row("line after the last", QAccessible::LineBoundary, 24, true, QString(), -1);
    row("paragraph after", QAccessible::ParagraphBoundary, 3, true, u"konec"_s, 20);
    row("paragraph before the empty one", QAccessible::ParagraphBoundary, 19, false, u"Dva  slova, čárka."_s,
        0);
}

// What a screen reader reads on and back from an offset: the memo's lines, paragraphs and
// words skip the blanks and line ends after them, characters do not.
void TestMemo::ReadsOnAndBack()
{
    QFETCH(int, boundary);
    QFETCH(int, offset);
    QFETCH(bool, after);
    QFETCH(QString, read);
    QFETCH(int, start);
    TMemo memo(nullptr, 0, 0, 713, 246, u"Dva  slova, čárka.\n\nkonec"_s);
    QAccessibleTextInterface *reader = QAccessible::queryAccessibleInterface(&memo)->textInterface();
    const auto type = QAccessible::TextBoundaryType(boundary);
    int from = 0;
    int to = 0;
    const QString text = after ? reader->textAfterOffset(offset, type, &from, &to)
                               : reader->textBeforeOffset(offset, type, &from, &to);
    QCOMPARE(text, read);
    QCOMPARE(from, start);
    QCOMPARE(to, start < 0 ? -1 : start + int(read.size()));
}

void TestMemo::LooksAsStock_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("text");
    for (const char *name :
        { "t13_zadani.txt", "t13_Lab1.txt", "t13_Lab2.txt", "t13_Lab3.txt", "t13_Lab4.txt", "t13_Img1.txt" })
        QTest::newRow(name) << QString::fromLatin1(name) << QString();
    for (const auto &[name, text] : Shapes())
        QTest::newRow(name) << QString() << text;
    // The hook of "j" reaches left of the line start, also where the selection is drawn.
    QTest::newRow("glyphs reaching left of the line") << QString() << Repeat(u"jablko j\r\nj\r\n"_s, 600);
}

// The six texts and texts of every shape, at the top and scrolled to their end, pixel for
// pixel as Qt's own widget shows them, in the window and with the focus.
void TestMemo::LooksAsStock()
{
    QFETCH(QString, fileName);
    QFETCH(QString, text);
    QVERIFY(QDir::setCurrent(QStringLiteral(TEXTS_DIR)));
    Application->CreateForm(Form1);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    if (!fileName.isEmpty())
        text = LoadTextFile(fileName);
    const std::unique_ptr<QPlainTextEdit> stock = StockMemo(Form1, text);
    stock->setGeometry(Form1->Memo1->geometry());
    stock->show();
    // Neither has the focus, where the caret blinks.
    Form1->Edit1->setFocus();
    if (!fileName.isEmpty())
        Form1->Memo1->Lines->LoadFromFile(ToUnicodeString(fileName));
    else
        Form1->Memo1->SetText(text);
    QVERIFY(Reports.isEmpty());
    QCOMPARE(Pixels(Form1->Memo1), Pixels(stock.get()));
    for (QWidget *edit : { static_cast<QWidget *>(Form1->Memo1), static_cast<QWidget *>(stock.get()) })
        QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(Pixels(Form1->Memo1), Pixels(stock.get()));
    for (QWidget *edit : { static_cast<QWidget *>(Form1->Memo1), static_cast<QWidget *>(stock.get()) }) {
        QTest::keyClick(edit, Qt::Key_PageUp, Qt::ShiftModifier);
        QTest::keyClick(edit, Qt::Key_Up, Qt::ShiftModifier);
    }
    QCOMPARE(Pixels(Form1->Memo1), Pixels(stock.get()));
    // A selection inside a paragraph.
    for (QWidget *edit : { static_cast<QWidget *>(Form1->Memo1), static_cast<QWidget *>(stock.get()) }) {
        QTest::keyClick(edit, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Right);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
    }
    QCOMPARE(Pixels(Form1->Memo1), Pixels(stock.get()));
}

void TestMemo::EditsKeepPiecesOfLongParagraph_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("words") << Repeat(u"slovo "_s, 300'000);
    QTest::newRow("no blanks") << Repeat(u"abcdefghij"_s, 300'000);
}

// Typing and deleting in a paragraph of many pieces cuts it where a memo given the edited
// text cuts it: the caret goes down the same lines in both.
void TestMemo::EditsKeepPiecesOfLongParagraph()
{
    QFETCH(QString, text);
    TMemo edited(nullptr, 0, 0, 713, 246, text);
    edited.show();
    for (const qsizetype at : { qsizetype(299'990), qsizetype(100'000), qsizetype(8190), qsizetype(5) }) {
        edited.SetSelection(at, at);
        // The word deleted is the one typed: in the text without blanks any other reaches to
        // an end of the paragraph.
        QTest::keyClicks(&edited, u"xy z"_s);
        QTest::keyClick(&edited, Qt::Key_Backspace, Qt::ControlModifier);
        QTest::keyClick(&edited, Qt::Key_Backspace);
        QTest::keyClick(&edited, Qt::Key_Delete);
    }
    TMemo fresh(nullptr, 0, 0, 713, 246, edited.PlainText());
    fresh.show();
    edited.SetSelection(0, 0);
    int lines = 0;
    for (; edited.CaretPosition() < edited.PlainText().size(); ++lines) {
        const qsizetype before = edited.CaretPosition();
        QTest::keyClick(&edited, Qt::Key_Down);
        QTest::keyClick(&fresh, Qt::Key_Down);
        QCOMPARE(edited.CaretPosition(), fresh.CaretPosition());
        if (edited.CaretPosition() == before)
            break;
    }
    // Down went through every line to the last.
    QVERIFY(lines > 1000);
    const qsizetype reached = edited.CaretPosition();
    QTest::keyClick(&fresh, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&fresh, Qt::Key_Home);
    QVERIFY(reached >= fresh.CaretPosition());
    QCOMPARE(edited.FirstVisiblePosition(), fresh.FirstVisiblePosition());
}

// Every shape of text just under the capacity answers Page Down, Ctrl+End, a typed letter
// and a click; the timing is measured in bench_memo, this checks where each one leaves the
// caret.
void TestMemo::LargeTextsStayResponsive()
{
    TMemo memo(nullptr, 0, 0, 713, 246, u"Memo1"_s);
    memo.show();
    for (const LargeShape &shape : LargeShapes) {
        const QString text = QString::fromLatin1(LargeFileContent(shape.Line));
        memo.SetText(text);
        const qsizetype length = memo.PlainText().size();
        QTest::keyClick(&memo, Qt::Key_PageDown);
        QVERIFY(memo.CaretPosition() > 0);
        QTest::keyClick(&memo, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(memo.CaretPosition(), length);
        QVERIFY(memo.FirstVisiblePosition() > length - 20'000);
        QTest::keyClicks(&memo, u"x"_s);
        QCOMPARE(memo.PlainText().size(), length + 1);
        QTest::mouseClick(memo.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(memo.CaretPosition() >= memo.FirstVisiblePosition());
        QTest::keyClick(&memo, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(memo.FirstVisiblePosition(), 0);
    }
}

void TestMemo::LoadUnderMemoryLimit_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<int>("megabytes");
    // The full sweep runs as a long test; the quick one takes every eleventh step.
    const int step = qEnvironmentVariableIsSet("MEMO_LIMIT_FULL_SWEEP") ? 10 : 110;
    for (const LargeShape &shape : LargeShapes) {
        for (int megabytes = 50; megabytes <= 600; megabytes += step)
            QTest::addRow("%s, %d MB", shape.Name, megabytes) << QString::fromLatin1(shape.Name) << megabytes;
    }
}

// Every limit ends with the new text shown, or with the old text, caret and scroll position
// kept and "Out of memory." reported, and the next small text loads: never a crash, an empty
// memo or a lost report.
void TestMemo::LoadUnderMemoryLimit()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer cannot run under an address-space limit");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    QSKIP("AddressSanitizer cannot run under an address-space limit");
#endif
#endif
    QFETCH(QString, shape);
    QFETCH(int, megabytes);
    const QString file = WorkingDirectory.filePath(shape + u".txt"_s);
    if (!QFile::exists(file)) {
        const auto found
            = std::find_if(std::begin(LargeShapes), std::end(LargeShapes), [&shape](const LargeShape &s) {
                  return shape == QLatin1String(s.Name);
              });
        QFile large(file);
        QVERIFY(large.open(QIODevice::WriteOnly));
        const QByteArray content = LargeFileContent(found->Line);
        QCOMPARE(large.write(content), content.size());
    }
    const QString small = WorkingDirectory.filePath(u"small.txt"_s);
    if (!QFile::exists(small)) {
        QFile smallFile(small);
        QVERIFY(smallFile.open(QIODevice::WriteOnly));
        smallFile.write("\xEF\xBB\xBFmal\xC3\xBD");
    }
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
        { QString::fromLatin1(LoadUnderLimitChild), QString::number(megabytes), file, small });
    QVERIFY(child.waitForFinished(120'000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == NewTextShown || child.exitCode() == OldTextKeptAndReported,
        qPrintable(u"exit code %1"_s.arg(child.exitCode())));
    if (megabytes >= 300)
        QCOMPARE(child.exitCode(), NewTextShown);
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
    if (argc == 5 && argv[1] == LoadUnderLimitChild)
        return LoadUnderLimit(argc, argv);
    TApplication application(argc, argv);
    TestMemo test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_memo.moc"

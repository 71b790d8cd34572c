// TEdit against QLineEdit, the control whose behaviour it keeps: the same keys, clicks and
// clipboard on both must leave the same text, caret and selection, and short texts must look
// the same to the pixel. Then what QLineEdit cannot do: texts of many megabytes, and input
// that a paste can bring (lone surrogates, NUL, endless combining marks).

#include "TEdit.h"
#include "TestSupport.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>

#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int EditWidth = 300;
constexpr int EditHeight = 21;

// A step of a script: a key sequence ("Ctrl+Left"), typed text ('abc, any script), a click at x (@40),
// a double click (@@40), a drag (#10-80), a middle click (~40), clipboard text to be pasted later (=text) or
// text dropped at x (^40:text).
void Apply(QWidget *edit, const QString &step)
{
    const int y = EditHeight / 2;
    if (step.startsWith(u'\'')) {
        // QTest types Latin-1 only; other letters come as key events that carry just their text.
        for (const QChar character : step.mid(1)) {
            if (character.unicode() < 0x100) {
                QTest::keyClick(edit, character.toLatin1());
                continue;
            }
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
            QApplication::sendEvent(edit, &press);
            QApplication::sendEvent(edit, &release);
        }
    } else if (step.startsWith(u"@@")) {
        const QPoint at(step.mid(2).toInt(), y);
        QTest::mouseClick(edit, Qt::LeftButton, {}, at);
        QTest::mouseDClick(edit, Qt::LeftButton, {}, at);
    } else if (step.startsWith(u'@')) {
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(step.mid(1).toInt(), y));
    } else if (step.startsWith(u'~')) {
        QTest::mouseClick(edit, Qt::MiddleButton, {}, QPoint(step.mid(1).toInt(), y));
    } else if (step.startsWith(u'#')) {
        const QStringList xs = step.mid(1).split(u'-');
        QTest::mousePress(edit, Qt::LeftButton, {}, QPoint(xs[0].toInt(), y));
        QTest::mouseMove(edit, QPoint(xs[1].toInt(), y));
        QTest::mouseRelease(edit, Qt::LeftButton, {}, QPoint(xs[1].toInt(), y));
    } else if (step.startsWith(u'=')) {
        QGuiApplication::clipboard()->setText(step.mid(1));
    } else if (step.startsWith(u'^')) {
        QMimeData data;
        data.setText(step.section(u':', 1));
        QDropEvent drop(
            QPointF(step.section(u':', 0, 0).mid(1).toInt(), y), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(edit, &drop);
    } else {
        const QKeyCombination key = QKeySequence::fromString(step, QKeySequence::PortableText)[0];
        QTest::keyClick(edit, key.key(), key.keyboardModifiers());
    }
}

struct State
{
    QString Text;
    int Cursor;
    QString Selected;
    int SelectionStart;
    Clipboards Clips;

    bool operator==(const State &) const = default;
};

template<typename Edit> State StateOf(const Edit *edit)
{
    return { edit->text(), edit->cursorPosition(), edit->selectedText(), edit->selectionStart(),
        Clipboards::Read() };
}

char *ToString(const State &state)
{
    return QTest::toString(
        u"text \"%1\" (%2 units), caret %3, selection from %4: \"%5\", clipboard \"%6\", "
        u"primary \"%7\""_s.arg(state.Text.left(60))
            .arg(state.Text.size())
            .arg(state.Cursor)
            .arg(state.SelectionStart)
            .arg(state.Selected.left(60), state.Clips.Clipboard.left(30), state.Clips.Selection.left(30)));
}

// A top-level window of its own for each control, so that a click on one takes no focus
// (and no selection) from the other.
template<typename Edit> struct Window
{
    QWidget Top;
    Edit *Control;

    template<typename... Arguments>
    explicit Window(Arguments &&...arguments)
        : Control(new Edit(std::forward<Arguments>(arguments)...))
    {
        Control->setParent(&Top);
        Control->setGeometry(0, 0, EditWidth, EditHeight);
        Top.resize(EditWidth, EditHeight);
        Top.show();
        // Without the focus neither draws a caret, and TEdit does not select its text when
        // its window is activated (AutoSelect). QLineEdit scrolls only when it paints.
        Control->setFocusPolicy(Qt::NoFocus);
        if (QTest::qWaitForWindowExposed(&Top))
            Control->repaint();
    }
};

std::unique_ptr<Window<QLineEdit>> StockEdit(const QString &text)
{
    auto window = std::make_unique<Window<QLineEdit>>(text);
    window->Control->setMaxLength(std::numeric_limits<int>::max());
    return window;
}

std::unique_ptr<Window<TEdit>> OwnEdit(const QString &text)
{
    return std::make_unique<Window<TEdit>>(nullptr, 0, 0, EditWidth, EditHeight, text);
}

// Runs the steps on both controls, each repainted after each step, as QLineEdit scrolls only
// when it paints; `check` follows every step. Each control starts a step from the same
// clipboards, so that what one of them copied cannot stand in for what the other did not.
template<typename Check> void RunOnBoth(QLineEdit *stock, TEdit *own, const QStringList &steps, Check check)
{
    for (const QString &step : steps) {
        const Clipboards before = Clipboards::Read();
        Apply(stock, step);
        stock->repaint();
        const Clipboards stockClips = Clipboards::Read();
        before.Write();
        Apply(own, step);
        own->repaint();
        check(step, stockClips);
        if (QTest::currentTestFailed())
            return;
    }
}

} // namespace

class TestEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void SameAsLineEdit_data();
    void SameAsLineEdit();
    void LooksLikeLineEdit_data();
    void LooksLikeLineEdit();
    void ScrolledLikeLineEdit_data();
    void ScrolledLikeLineEdit();

    void LargePasteKeepsText_data();
    void LargePasteKeepsText();
    void LargeTextUndo();
    void HostileInputIsKept_data();
    void HostileInputIsKept();

    void ShortcutsOfTheWindow();
    void ContextMenuHasLineEditTexts();
    void InputMethodPreeditAndCommit();
    void InputMethodFollowsCaret();
    void AccessibleTextIsBounded();
};

void TestEdit::SameAsLineEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("steps");
    const QString word = u"alpha beta,gamma  delta"_s;
    QTest::newRow("typing at the end") << word << QStringList { u"'xyz"_s };
    QTest::newRow("arrows and typing")
        << word << QStringList { u"Home"_s, u"Right"_s, u"Right"_s, u"'Q"_s, u"End"_s, u"Left"_s, u"'W"_s };
    QTest::newRow("backspace and delete")
        << word << QStringList { u"Backspace"_s, u"Home"_s, u"Delete"_s, u"Right"_s, u"Backspace"_s };
    QTest::newRow("word moves") << word
                                << QStringList { u"Home"_s, u"Ctrl+Right"_s, u"Ctrl+Right"_s, u"Ctrl+Right"_s,
                                       u"Ctrl+Left"_s, u"Ctrl+Left"_s };
    QTest::newRow("ctrl+backspace at the start deletes nothing")
        << u"abc def"_s << QStringList { u"Home"_s, u"Ctrl+Backspace"_s, u"End"_s, u"Ctrl+Delete"_s };
    QTest::newRow("ctrl+backspace deletes a double-clicked first word")
        << word << QStringList { u"@@10"_s, u"Ctrl+Backspace"_s, u"@@10"_s, u"Ctrl+Delete"_s };
    QTest::newRow("ctrl+backspace deletes a dragged first word")
        << word << QStringList { u"#1-37"_s, u"Ctrl+Backspace"_s };
    QTest::newRow("word selection and deletion") << word
                                                 << QStringList { u"Ctrl+Shift+Left"_s, u"Ctrl+Shift+Left"_s,
                                                        u"Ctrl+Backspace"_s, u"Home"_s, u"Ctrl+Delete"_s };
    QTest::newRow("shift selection, typed over")
        << word
        << QStringList { u"Shift+Left"_s, u"Shift+Left"_s, u"Shift+Home"_s, u"Shift+Right"_s, u"'x"_s };
    QTest::newRow("arrow collapses selection")
        << word << QStringList { u"Home"_s, u"Shift+End"_s, u"Left"_s, u"Shift+Home"_s, u"Right"_s };
    QTest::newRow("select all and delete") << word << QStringList { u"Ctrl+A"_s, u"Delete"_s, u"'new"_s };
    QTest::newRow("copy and paste") << word
                                    << QStringList { u"Home"_s, u"Shift+Ctrl+Right"_s, u"Ctrl+C"_s, u"End"_s,
                                           u"Ctrl+V"_s, u"Ctrl+V"_s };
    QTest::newRow("cut and paste") << word
                                   << QStringList { u"Shift+Home"_s, u"Ctrl+X"_s, u"'a"_s, u"Ctrl+V"_s };
    QTest::newRow("insert keys") << word
                                 << QStringList { u"Shift+Left"_s, u"Shift+Left"_s, u"Ctrl+Insert"_s,
                                        u"Shift+Delete"_s, u"Home"_s, u"Shift+Insert"_s };
    QTest::newRow("undo typing in groups")
        << word << QStringList { u"'abc"_s, u"Backspace"_s, u"Ctrl+Z"_s, u"Ctrl+Z"_s, u"Ctrl+Z"_s };
    // Select all moves the caret from the start, which ends the group of typing before it.
    QTest::newRow("typing after select all and an arrow is undone alone")
        << QString() << QStringList { u"'\u05E8"_s, u"Ctrl+A"_s, u"Left"_s, u"'\u0645"_s, u"Ctrl+Z"_s };
    QTest::newRow("undo and redo") << word
                                   << QStringList { u"Home"_s, u"'12"_s, u"Right"_s, u"'34"_s, u"Ctrl+Z"_s,
                                          u"Ctrl+Z"_s, u"Ctrl+Shift+Z"_s, u"Ctrl+Y"_s, u"Ctrl+Shift+Z"_s };
    QTest::newRow("undo a deleted selection") << word
                                              << QStringList { u"Home"_s, u"Shift+Ctrl+Right"_s, u"Delete"_s,
                                                     u"Ctrl+Z"_s, u"Ctrl+Shift+Z"_s, u"Ctrl+Z"_s };
    QTest::newRow("undo a paste") << word
                                  << QStringList { u"=pasted"_s, u"Ctrl+V"_s, u"'x"_s, u"Ctrl+Z"_s,
                                         u"Ctrl+Z"_s };
    QTest::newRow("paste over a selection with line breaks")
        << word
        << QStringList { u"=one\ntwo\u0000three"_s, u"Shift+Home"_s, u"Ctrl+V"_s, u"Home"_s, u"Ctrl+Right"_s,
               u"Ctrl+Right"_s };
    QTest::newRow("surrogate pairs and marks")
        << u"a😀b👍🏽ce\u0301f"_s
        << QStringList { u"Home"_s, u"Right"_s, u"Right"_s, u"Right"_s, u"Right"_s, u"Delete"_s, u"End"_s,
               u"Left"_s, u"Backspace"_s, u"Left"_s, u"Backspace"_s };
    QTest::newRow("right to left after a surrogate pair")
        << u"😀 مرحبا abc"_s
        << QStringList { u"Home"_s, u"Right"_s, u"Right"_s, u"End"_s, u"Left"_s, u"@40"_s, u"@280"_s };
    QTest::newRow("right to left text") << u"שלום עולם abc"_s
                                        << QStringList { u"Home"_s, u"Left"_s, u"Left"_s, u"Shift+Left"_s,
                                               u"Right"_s, u"Ctrl+Left"_s, u"'x"_s };
    QTest::newRow("clicks") << word
                            << QStringList { u"@5"_s, u"'x"_s, u"@60"_s, u"Shift+Right"_s, u"@2000"_s,
                                   u"'y"_s };
    QTest::newRow("shift click") << word << QStringList { u"@10"_s, u"Shift+End"_s, u"@40"_s };
    QTest::newRow("drag") << word << QStringList { u"#10-70"_s, u"#90-20"_s, u"'z"_s };
    QTest::newRow("double click selects a word") << word << QStringList { u"@@50"_s, u"'W"_s, u"@@95"_s };
    QTest::newRow("clicks on a scrolled text") << StartSentence
            + StartSentence << QStringList { u"@40"_s, u"'x"_s, u"#100-250"_s, u"End"_s, u"@150"_s };
    // Where the window system has a primary selection, a selection made with the mouse is
    // pasted by a middle click.
    QTest::newRow("primary selection") << word << QStringList { u"#10-70"_s, u"~150"_s, u"Ctrl+Z"_s };
    QTest::newRow("keyboard selections reach the primary selection")
        << word
        << QStringList { u"Shift+Left"_s, u"~10"_s, u"Ctrl+Shift+Left"_s, u"Shift+Home"_s, u"~20"_s,
               u"Ctrl+A"_s, u"Right"_s, u"Ctrl+Z"_s, u"~30"_s };
    // Long, right to left from its first letter, with runs of the other direction and brackets
    // whose partners lie far apart: the laid-out part of the line must not cut them short.
    const QString rightToLeft
        = u"א"_s + Repeated(u"alpha (مرحبا 123) beta, שלום [كتاب 4.5 (Tento] text ) "_s, 5000);
    QTest::newRow("long right to left text, end and a drag")
        << rightToLeft
        << QStringList { u"End"_s, u"#250-120"_s, u"#40-200"_s, u"@150"_s, u"'(x)"_s, u"#270-30"_s };
    QTest::newRow("long right to left text, brackets typed")
        << rightToLeft
        << QStringList { u"End"_s, u"@150"_s, u"'(x"_s, u"=مر)"_s, u"Ctrl+V"_s, u"'y"_s, u"#250-120"_s };
    QTest::newRow("text dropped, then undone") << word << QStringList { u"^50:dropped"_s, u"Ctrl+Z"_s };
    QTest::newRow("enter and escape change nothing")
        << word << QStringList { u"Shift+Home"_s, u"Return"_s, u"Enter"_s, u"Escape"_s };
}

// The same script on QLineEdit and on TEdit, compared after every step.
void TestEdit::SameAsLineEdit()
{
    QFETCH(QString, text);
    QFETCH(QStringList, steps);
    Clipboards().Write();
    const auto stock = StockEdit(text);
    const auto own = OwnEdit(text);
    RunOnBoth(stock->Control, own->Control, steps, [&](const QString &step, const Clipboards &stockClips) {
        State expected = StateOf(stock->Control);
        expected.Clips = stockClips;
        const State actual = StateOf(own->Control);
        QVERIFY2(actual == expected,
            qPrintable(u"after %1: %2, QLineEdit %3"_s.arg(
                step, QString::fromUtf8(ToString(actual)), QString::fromUtf8(ToString(expected)))));
    });
}

void TestEdit::LooksLikeLineEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::newRow("start sentence, scrolled to its end") << StartSentence << 0 << 0;
    QTest::newRow("short text with a selection") << u"Ahoj světe"_s << 2 << 5;
    QTest::newRow("empty") << QString() << 0 << 0;
    QTest::newRow("right to left, aligned right") << u"שלום עולם"_s << 1 << 3;
    QTest::newRow("mixed scripts and emoji") << MixedText << 4 << 12;
    QTest::newRow("control characters shown as blanks") << u"a\tb\u0001c\u2028d"_s << 0 << 0;
}

// Both controls side by side in one window, so that they share its state (active or not).
void TestEdit::LooksLikeLineEdit()
{
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QWidget window;
    window.resize(EditWidth, 2 * EditHeight);
    QLineEdit stock(text, &window);
    stock.setMaxLength(std::numeric_limits<int>::max());
    stock.setGeometry(0, 0, EditWidth, EditHeight);
    TEdit own(&window, 0, EditHeight, EditWidth, EditHeight, text);
    stock.setFocusPolicy(Qt::NoFocus);
    own.setFocusPolicy(Qt::NoFocus);
    window.show();
    if (selectionLength > 0) {
        stock.setSelection(selectionStart, selectionLength);
        own.setSelection(selectionStart, selectionLength);
    }
    QCOMPARE(own.grab().toImage(), stock.grab().toImage());
}

void TestEdit::ScrolledLikeLineEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("laidOutFromStart");
    const QString latin = Repeated(StartSentence + u' ', 6000);
    const QString mixed = Repeated(MixedText, 6000);
    const QStringList walk { u"Home"_s, u"Ctrl+Right"_s, u"Ctrl+Right"_s, u"@280"_s, u"@290"_s, u"@295"_s,
        u"@298"_s, u"@298"_s, u"@298"_s, u"@298"_s, u"@298"_s };
    QTest::newRow("Latin, home") << latin << QStringList { u"Home"_s } << true;
    QTest::newRow("Latin, walking right") << latin << walk << true;
    QTest::newRow("mixed scripts, cut pairs and runs") << mixed << walk << true;
    QTest::newRow("Latin, end") << latin << QStringList { u"End"_s } << false;
    QTest::newRow("Latin, typing near the end")
        << latin << QStringList { u"@150"_s, u"'abc"_s, u"Backspace"_s, u"Left"_s } << false;
    QTest::newRow("mixed scripts, end") << mixed << QStringList { u"End"_s } << false;
    QTest::newRow("Latin, back by words past the window")
        << latin << QStringList(300, u"Ctrl+Left"_s) + QStringList { u"@3"_s, u"@3"_s } << false;
    QTest::newRow("mixed scripts, back by characters past the window")
        << mixed << QStringList(1200, u"Left"_s) << false;
    // The bracket pasted at the end pairs with the one at the start, which makes it take the
    // line's direction between the two right-to-left words.
    QTest::newRow("bracket paired across the text")
        << u"("_s + Repeated(StartSentence + u' ', 2500)
        << QStringList { u"End"_s, u"=שלום)עולם"_s, u"Ctrl+V"_s } << false;
}

// Long texts, scrolled by keys and clicks: the visible part cuts words, surrogate pairs and
// right-to-left runs. Where the laid-out window starts at the text's start, the box looks as
// QLineEdit's to the pixel. Further on, glyphs stand at the fractions of a pixel that the
// window's own layout gives them, so the caret and the characters under the pointer may be
// one pixel away from QLineEdit's, never more.
void TestEdit::ScrolledLikeLineEdit()
{
    QFETCH(QString, text);
    QFETCH(QStringList, steps);
    QFETCH(bool, laidOutFromStart);
    const auto stock = StockEdit(text);
    const auto own = OwnEdit(text);
    RunOnBoth(stock->Control, own->Control, steps, [&](const QString &, const Clipboards &) {
        QCOMPARE(own->Control->cursorPosition(), stock->Control->cursorPosition());
    });
    if (QTest::currentTestFailed())
        return;
    if (laidOutFromStart) {
        QCOMPARE(own->Control->grab().toImage(), stock->Control->grab().toImage());
        return;
    }
    const auto caretX = [](const QWidget *edit) {
        return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    };
    QVERIFY(std::abs(caretX(own->Control) - caretX(stock->Control)) <= 1);
    for (int x = 10; x < EditWidth; x += 40) {
        const int position = own->Control->PositionAt(QPoint(x, EditHeight / 2));
        QVERIFY(std::abs(position - stock->Control->cursorPositionAt(QPoint(x, EditHeight / 2))) <= 1);
    }
}

void TestEdit::LargePasteKeepsText_data()
{
    QTest::addColumn<QString>("text");
    const qsizetype size = 10 * 1024 * 1024;
    QTest::newRow("10 MB of ASCII") << Repeated(StartSentence + u' ', size);
    QTest::newRow("10 MB of Czech") << Repeated(CzechText, size);
    QTest::newRow("10 MB of mixed scripts") << Repeated(MixedText, size);
}

void TestEdit::LargePasteKeepsText()
{
    QFETCH(QString, text);
    const auto own = OwnEdit(u"start"_s);
    TEdit *edit = own->Control;
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    edit->repaint();
    QCOMPARE(edit->text().size(), text.size());
    QVERIFY(edit->text() == text);
    QCOMPARE(edit->cursorPosition(), text.size());

    QTest::keyClicks(edit, u"yz"_s);
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClicks(edit, u"ab"_s);
    edit->repaint();
    QCOMPARE(edit->cursorPosition(), 2);
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
    edit->repaint();
    QCOMPARE(edit->selectedText(), u"z"_s);

    // The whole text copied back.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    QCOMPARE(copied.size(), text.size() + 4);
    QVERIFY(copied == u"ab"_s + text + u"yz"_s);
    QVERIFY(edit->text() == copied);
}

void TestEdit::LargeTextUndo()
{
    const auto own = OwnEdit(StartSentence);
    TEdit *edit = own->Control;
    const QString text = Repeated(CzechText, 10 * 1024 * 1024);
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    edit->repaint();
    QCOMPARE(edit->text().size(), StartSentence.size() + text.size());
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    edit->repaint();
    QCOMPARE(edit->text(), StartSentence);
    QCOMPARE(edit->cursorPosition(), 0);
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    edit->repaint();
    QVERIFY(edit->text() == text + StartSentence);
    QCOMPARE(edit->cursorPosition(), text.size());
}

void TestEdit::HostileInputIsKept_data()
{
    QTest::addColumn<QString>("text");
    QString loneSurrogates = u"a"_s;
    loneSurrogates += QChar(0xD800);
    loneSurrogates += u"b"_s;
    loneSurrogates += QChar(0xDC00);
    loneSurrogates += QChar(0xDC01);
    loneSurrogates += QChar(0xD83D);
    QTest::newRow("lone surrogates") << loneSurrogates;
    QTest::newRow("NUL in the text") << QString(u"before\u0000after"_s);
    QTest::newRow("100,000 combining marks on one letter")
        << u"x"_s + QString(100'000, QChar(0x0301)) + u"y"_s;
    QTest::newRow("16 MB paste") << Repeated(MixedText, 16 * 1024 * 1024);
}

// Caret moves, a repaint and deletion go through such texts without a crash, and the text
// stays as it was pasted.
void TestEdit::HostileInputIsKept()
{
    QFETCH(QString, text);
    const auto own = OwnEdit(QString());
    TEdit *edit = own->Control;
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    edit->repaint();
    QVERIFY(edit->text() == text);
    for (const char *step :
        { "Home", "Right", "Right", "Ctrl+Right", "End", "Left", "Left", "Ctrl+Left", "@150", "@5" })
        Apply(edit, QString::fromLatin1(step));
    edit->repaint();
    QVERIFY(edit->text() == text);
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    edit->repaint();
    QVERIFY(edit->text() == text);
}

// A shortcut of the window on a key that edits text is the box's while it has the focus, as
// in QLineEdit; one with Alt is the window's.
void TestEdit::ShortcutsOfTheWindow()
{
    const auto run = [](QWidget *top, QWidget *edit) {
        QStringList fired;
        for (const QString &keys : { u"A"_s, u"Ctrl+C"_s, u"Left"_s, u"Alt+1"_s }) {
            auto *shortcut = new QShortcut(QKeySequence(keys), top);
            QObject::connect(shortcut, &QShortcut::activated, top, [&fired, keys] {
                fired.append(keys);
            });
        }
        top->activateWindow();
        if (!QTest::qWaitForWindowActive(top))
            return QStringList { u"not active"_s };
        edit->setFocus(Qt::MouseFocusReason);
        for (const QString &step : { u"'a"_s, u"Ctrl+C"_s, u"Left"_s, u"Alt+1"_s })
            Apply(edit, step);
        return fired;
    };
    const auto stock = StockEdit(u"x"_s);
    stock->Control->setFocusPolicy(Qt::StrongFocus);
    const QStringList stockFired = run(&stock->Top, stock->Control);
    const auto own = OwnEdit(u"x"_s);
    own->Control->setFocusPolicy(Qt::StrongFocus);
    QCOMPARE(run(&own->Top, own->Control), stockFired);
    QCOMPARE(own->Control->text(), stock->Control->text());
}

void TestEdit::ContextMenuHasLineEditTexts()
{
    QLineEdit stock(u"text"_s);
    TEdit own(nullptr, 0, 0, EditWidth, EditHeight, u"text"_s);
    const std::unique_ptr<QMenu> stockMenu(stock.createStandardContextMenu());
    const std::unique_ptr<QMenu> ownMenu(own.createStandardContextMenu());
    const auto menuTexts = [](const QMenu &menu) {
        QStringList texts;
        for (const QAction *action : menu.actions())
            texts.append(action->text() + (action->isEnabled() ? u" on"_s : u" off"_s));
        return texts;
    };
    QCOMPARE(menuTexts(*ownMenu), menuTexts(*stockMenu));
}

void TestEdit::InputMethodPreeditAndCommit()
{
    const auto stock = StockEdit(u"ab"_s);
    const auto own = OwnEdit(u"ab"_s);
    for (QWidget *edit : { static_cast<QWidget *>(stock->Control), static_cast<QWidget *>(own->Control) }) {
        QTest::keyClick(edit, Qt::Key_Left);
        QInputMethodEvent preedit(u"č"_s, {});
        QApplication::sendEvent(edit, &preedit);
        edit->repaint();
    }
    QCOMPARE(own->Control->grab().toImage(), stock->Control->grab().toImage());
    QCOMPARE(own->Control->text(), u"ab"_s);
    QInputMethodEvent commit;
    commit.setCommitString(u"ř"_s);
    QApplication::sendEvent(own->Control, &commit);
    QCOMPARE(own->Control->text(), u"ařb"_s);
    QCOMPARE(own->Control->cursorPosition(), 2);
    QCOMPARE(own->Control->inputMethodQuery(Qt::ImSurroundingText).toString(), u"ařb"_s);
}

// An input method hears of every move of the caret, so that its window follows it.
void TestEdit::InputMethodFollowsCaret()
{
    QLineEdit stock(u"ab"_s);
    TEdit own(nullptr, 0, 0, EditWidth, EditHeight, u"ab"_s);
    for (QWidget *edit : { static_cast<QWidget *>(&stock), static_cast<QWidget *>(&own) }) {
        edit->show();
        edit->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(edit));
        QSignalSpy moves(QGuiApplication::inputMethod(), &QInputMethod::cursorRectangleChanged);
        QTest::keyClicks(edit, u"cd"_s);
        QTest::keyClick(edit, Qt::Key_Home);
        QVERIFY2(moves.count() >= 3, edit->metaObject()->className());
    }
}

// Tools read the text, the caret and the selection; words come from around the offset asked.
void TestEdit::AccessibleTextIsBounded()
{
    const QString text = Repeated(StartSentence + u' ', 1024 * 1024);
    const auto own = OwnEdit(text);
    own->Control->setAccessibleName(u"Text k analýze"_s);
    own->Control->setSelection(5, 4);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(own->Control);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QCOMPARE(accessible->text(QAccessible::Name), u"Text k analýze"_s);
    QAccessibleTextInterface *textInterface = accessible->textInterface();
    QVERIFY(textInterface);
    QCOMPARE(textInterface->characterCount(), text.size());
    QCOMPARE(textInterface->text(0, 10), text.left(10));
    QCOMPARE(textInterface->cursorPosition(), 9);
    int start = 0;
    int end = 0;
    textInterface->selection(0, &start, &end);
    QCOMPARE(QPoint(start, end), QPoint(5, 9));
    const int middle = int(text.size() / 2);
    const QString word = textInterface->textAtOffset(middle, QAccessible::WordBoundary, &start, &end);
    QVERIFY(start <= middle && middle < end);
    QCOMPARE(word, text.mid(start, end - start));
    QVERIFY(end - start < 100);
    accessible->editableTextInterface()->replaceText(0, 5, u"Jiný"_s);
    QVERIFY(own->Control->text().startsWith(u"Jiný text"_s));
}

QTEST_MAIN(TestEdit)
#include "tst_edit.moc"

// TEdit against QLineEdit, the control whose behaviour it keeps: the same scripts of keys,
// clicks and clipboard changes on both (Comparison.h) must leave the same text, caret,
// selection, undo and clipboards, and short texts must look the same to the pixel. Then what QLineEdit cannot
// do: texts of many megabytes, and input that a paste can bring (lone surrogates, NUL, endless combining
// marks).

#include "Comparison.h"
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

#include <functional>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int EditWidth = 300;
constexpr int EditHeight = 21;

// A top-level window of its own for TEdit alone, where a test needs no QLineEdit beside it.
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
        // Without the focus it draws no caret, and it does not select its text when its window
        // is activated (AutoSelect).
        Control->setFocusPolicy(Qt::NoFocus);
        if (QTest::qWaitForWindowExposed(&Top))
            Control->repaint();
    }
};

std::unique_ptr<Window<TEdit>> OwnEdit(const QString &text)
{
    return std::make_unique<Window<TEdit>>(nullptr, 0, 0, EditWidth, EditHeight, text);
}

// Runs the script on TEdit and on QLineEdit; fails where they part.
void VerifyAgree(Stock::LinePair &pair, const QString &text, const QStringList &script)
{
    const Stock::Case testCase { Stock::Control::Edit, EditWidth, text, Stock::Script(script) };
    const Stock::Outcome outcome = pair.Play(testCase.Steps);
    QVERIFY2(outcome.Agreed(), qPrintable(Stock::Disagreement(testCase, outcome)));
}

} // namespace

class TestEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:

    void initTestCase() { Stock::Prepare(); }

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
        << word << QStringList { u"#1>37"_s, u"Ctrl+Backspace"_s };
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
    QTest::newRow("drag") << word << QStringList { u"#10>70"_s, u"#90>20"_s, u"'z"_s };
    QTest::newRow("double click selects a word") << word << QStringList { u"@@50"_s, u"'W"_s, u"@@95"_s };
    QTest::newRow("clicks on a scrolled text") << StartSentence
            + StartSentence << QStringList { u"@40"_s, u"'x"_s, u"#100>250"_s, u"End"_s, u"@150"_s };
    // Where the window system has a primary selection, a selection made with the mouse is
    // pasted by a middle click.
    QTest::newRow("primary selection") << word << QStringList { u"#10>70"_s, u"~150"_s, u"Ctrl+Z"_s };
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
        << QStringList { u"End"_s, u"#250>120"_s, u"#40>200"_s, u"@150"_s, u"'(x)"_s, u"#270>30"_s };
    QTest::newRow("long right to left text, brackets typed")
        << rightToLeft
        << QStringList { u"End"_s, u"@150"_s, u"'(x"_s, u"=مر)"_s, u"Ctrl+V"_s, u"'y"_s, u"#250>120"_s };
    QTest::newRow("text dropped, then undone") << word << QStringList { u"^50:dropped"_s, u"Ctrl+Z"_s };
    QTest::newRow("enter and escape change nothing")
        << word << QStringList { u"Shift+Home"_s, u"Return"_s, u"Enter"_s, u"Escape"_s };
}

// The same script on QLineEdit and on TEdit, compared after every step.
void TestEdit::SameAsLineEdit()
{
    QFETCH(QString, text);
    QFETCH(QStringList, steps);
    Stock::LinePair pair(EditWidth, text);
    VerifyAgree(pair, text, steps);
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
    Stock::LinePair pair(EditWidth, text);
    VerifyAgree(pair, text, steps);
    if (QTest::currentTestFailed())
        return;
    QLineEdit *stock = pair.Stock();
    TEdit *own = pair.Own();
    if (laidOutFromStart) {
        QCOMPARE(own->grab().toImage(), stock->grab().toImage());
        return;
    }
    const auto caretX = [](const QWidget *edit) {
        return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    };
    QVERIFY(std::abs(caretX(own) - caretX(stock)) <= 1);
    for (int x = 10; x < EditWidth; x += 40) {
        const int position = own->PositionAt(QPoint(x, EditHeight / 2));
        QVERIFY(std::abs(position - stock->cursorPositionAt(QPoint(x, EditHeight / 2))) <= 1);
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
    Stock::LinePair pair(EditWidth, QString());
    TEdit *edit = pair.Own();
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    edit->repaint();
    QVERIFY(edit->text() == text);
    for (const Stock::Step &step : Stock::Script({ u"Home"_s, u"Right"_s, u"Right"_s, u"Ctrl+Right"_s,
             u"End"_s, u"Left"_s, u"Left"_s, u"Ctrl+Left"_s, u"@150"_s, u"@5"_s }))
        pair.ApplyToOwn(step);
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
    Stock::LinePair pair(EditWidth, u"x"_s);
    const auto run = [](QWidget *edit, const std::function<void(const Stock::Step &)> &apply) {
        QWidget *top = edit->window();
        QStringList fired;
        for (const QString &keys : { u"A"_s, u"Ctrl+C"_s, u"Left"_s, u"Alt+1"_s }) {
            auto *shortcut = new QShortcut(QKeySequence(keys), top);
            QObject::connect(shortcut, &QShortcut::activated, top, [&fired, keys] {
                fired.append(keys);
            });
        }
        // Focused by a click, once its window is active: so TEdit does not select its text.
        top->activateWindow();
        if (!QTest::qWaitForWindowActive(top))
            return QStringList { u"not active"_s };
        edit->setFocusPolicy(Qt::StrongFocus);
        edit->setFocus(Qt::MouseFocusReason);
        for (const Stock::Step &step : Stock::Script({ u"'a"_s, u"Ctrl+C"_s, u"Left"_s, u"Alt+1"_s }))
            apply(step);
        return fired;
    };
    const QStringList stockFired = run(pair.Stock(), [&pair](const Stock::Step &step) {
        pair.ApplyToStock(step);
    });
    QCOMPARE(run(pair.Own(),
                 [&pair](const Stock::Step &step) {
                     pair.ApplyToOwn(step);
                 }),
        stockFired);
    QCOMPARE(pair.Own()->text(), pair.Stock()->text());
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
    Stock::LinePair pair(EditWidth, u"ab"_s);
    for (QWidget *edit : { static_cast<QWidget *>(pair.Stock()), static_cast<QWidget *>(pair.Own()) }) {
        QTest::keyClick(edit, Qt::Key_Left);
        QInputMethodEvent preedit(u"č"_s, {});
        QApplication::sendEvent(edit, &preedit);
        edit->repaint();
    }
    TEdit *own = pair.Own();
    QCOMPARE(own->grab().toImage(), pair.Stock()->grab().toImage());
    QCOMPARE(own->text(), u"ab"_s);
    pair.ApplyToOwn(Stock::Commit(u"ř"_s));
    QCOMPARE(own->text(), u"ařb"_s);
    QCOMPARE(own->cursorPosition(), 2);
    QCOMPARE(own->inputMethodQuery(Qt::ImSurroundingText).toString(), u"ařb"_s);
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

// The memo's undo steps against QPlainTextEdit's: the same scripts of keys, typing, pastes and
// input method commits on both (Comparison.h) must leave the same text, caret, selection and
// undo and redo after every step. Qt's
// document joins an edit to the step before it only where the two stand side by side in the
// text and in the store that every insertion appends to; TextStore keeps that account.

#include "Comparison.h"
#include "TextHistory.h"

#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(TextStore::Command)

class TestMemoUndo : public QObject
{
    Q_OBJECT

private Q_SLOTS:

    void initTestCase() { Stock::Prepare(); }

    void StepsAsStock_data();
    void StepsAsStock();
    void JoinsAsQtDocument_data();
    void JoinsAsQtDocument();
    void PiecesGoBackWhereTheyStood();
};

void TestMemoUndo::StepsAsStock_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("Delete after a redone Delete joins it")
        << u"ky"_s << QStringList { u"Del"_s, u"Ctrl+Z"_s, u"Ctrl+Y"_s, u"Del"_s, u"Ctrl+Z"_s };
    QTest::newRow("Backspace after Delete, apart in the store")
        << u"y"_s << QStringList { u"'\u05DD"_s, u"Del"_s, u"Backspace"_s, u"Ctrl+Z"_s, u"Ctrl+Z"_s };
    QTest::newRow("Backspace over typing and the text before it, side by side in the store")
        << u"ab"_s << QStringList { u"Ctrl+End"_s, u"'c"_s, u"Backspace"_s, u"Backspace"_s, u"Ctrl+Z"_s };
    QTest::newRow("Backspace over two letters stored the other way round")
        << QString()
        << QStringList { u"'a"_s, u"Left"_s, u"'b"_s, u"End"_s, u"Backspace"_s, u"Backspace"_s, u"Ctrl+Z"_s,
               u"Ctrl+Z"_s };
    QTest::newRow("Delete of a letter and a mark typed apart is two steps")
        << QString()
        << QStringList { u"'ex"_s, u"Left"_s, u"'\u0301"_s, u"Home"_s, u"Del"_s, u"Ctrl+Z"_s, u"Ctrl+Z"_s,
               u"Ctrl+Y"_s };
    QTest::newRow("typing joins a paste with a paragraph break")
        << u"ab"_s << QStringList { u"Right"_s, u"=x\ny"_s, u"Ctrl+V"_s, u"'z"_s, u"Ctrl+Z"_s, u"Ctrl+Y"_s };
    QTest::newRow("typing over a selection, undone and redone, then typing")
        << u"abc"_s
        << QStringList { u"Shift+Right"_s, u"'xy"_s, u"Ctrl+Z"_s, u"Ctrl+Y"_s, u"'z"_s, u"Ctrl+Z"_s };
    QTest::newRow("Delete, undone, typing, Delete")
        << u"abcd"_s << QStringList { u"Del"_s, u"Ctrl+Z"_s, u"'x"_s, u"Del"_s, u"Del"_s, u"Ctrl+Z"_s };
    QTest::newRow("a removed selection is a step that Delete does not join")
        << u"abcd"_s << QStringList { u"Shift+Right"_s, u"Del"_s, u"Del"_s, u"Ctrl+Z"_s, u"Ctrl+Z"_s };
    QTest::newRow("commits of an input method are steps that typing joins")
        << QString() << QStringList { u"!a"_s, u"!b"_s, u"'c"_s, u"Ctrl+Z"_s, u"Ctrl+Z"_s };
    QTest::newRow("Return in an empty paragraph, undone: Delete elsewhere is a step of its own")
        << u"ab\n"_s
        << QStringList { u"Del"_s, u"Ctrl+End"_s, u"Return"_s, u"Ctrl+Z"_s, u"Ctrl+Home"_s, u"Del"_s,
               u"Ctrl+Z"_s };
}

// The same script on the memo and on QPlainTextEdit, compared after every step.
void TestMemoUndo::StepsAsStock()
{
    QFETCH(QString, text);
    QFETCH(QStringList, steps);
    const Stock::Case testCase { Stock::Control::Memo, 300, text, Stock::Script(steps) };
    const Stock::Outcome outcome = Stock::Play(testCase);
    QVERIFY2(outcome.Agreed(), qPrintable(Stock::Disagreement(testCase, outcome)));
}

void TestMemoUndo::JoinsAsQtDocument_data()
{
    using Command = TextStore::Command;
    using Kind = Command::Kind;
    QTest::addColumn<Command>("last");
    QTest::addColumn<Command>("next");
    QTest::addColumn<bool>("joins");
    QTest::addColumn<Command>("joined");
    const Command typed { Kind::Insertion, 4, 10, 2 };
    QTest::newRow("typing after typing")
        << typed << Command { Kind::Insertion, 6, 12, 1 } << true << Command { Kind::Insertion, 4, 10, 3 };
    QTest::newRow("typing after typing elsewhere in the store")
        << typed << Command { Kind::Insertion, 6, 13, 1 } << false << typed;
    QTest::newRow("typing after typing elsewhere in the text")
        << typed << Command { Kind::Insertion, 5, 12, 1 } << false << typed;
    const Command pasted { Kind::Insertion, 4, 10, 2, true };
    QTest::newRow("typing after a paste") << pasted << Command { Kind::Insertion, 6, 12, 1 } << true
                                          << Command { Kind::Insertion, 4, 10, 3, true };
    QTest::newRow("a paste after typing")
        << typed << Command { Kind::Insertion, 6, 12, 1, true } << false << typed;
    const Command deleted { Kind::Removal, 4, 10, 1 };
    QTest::newRow("Delete after Delete")
        << deleted << Command { Kind::Removal, 4, 11, 1 } << true << Command { Kind::Removal, 4, 10, 2 };
    QTest::newRow("Backspace after Delete")
        << deleted << Command { Kind::Removal, 3, 9, 1 } << true << Command { Kind::Removal, 3, 9, 2 };
    QTest::newRow("Backspace after Delete, apart in the store")
        << deleted << Command { Kind::Removal, 3, 8, 1 } << false << deleted;
    QTest::newRow("Delete after a removed selection")
        << Command { Kind::Removal, 4, 10, 1, true } << Command { Kind::Removal, 4, 11, 1 } << false
        << Command { Kind::Removal, 4, 10, 1, true };
    QTest::newRow("a removed paragraph break")
        << Command { Kind::Break, 4, 10, 1 } << Command { Kind::Break, 4, 11, 1 } << false
        << Command { Kind::Break, 4, 10, 1 };
    QTest::newRow("typing after Delete")
        << deleted << Command { Kind::Insertion, 4, 11, 1 } << false << deleted;
}

void TestMemoUndo::JoinsAsQtDocument()
{
    QFETCH(TextStore::Command, last);
    QFETCH(TextStore::Command, next);
    QFETCH(bool, joins);
    QFETCH(TextStore::Command, joined);
    QCOMPARE(TextHistory::Join(last, next), joins);
    QVERIFY(last == joined);
}

// Units taken out and put back stand where they stood, and the changes of a text with a
// paragraph break are a run, the break and a run.
void TestMemoUndo::PiecesGoBackWhereTheyStood()
{
    using Piece = TextStore::Piece;
    using Command = TextStore::Command;
    TextStore store;
    store.Reset(6);
    const Piece typed = store.Append(3, 2);
    QCOMPARE(typed, (Piece { 2, 6 }));
    const TextStore::Pieces before = store.Runs();
    QCOMPARE(before, (TextStore::Pieces { { 3, 0 }, { 2, 6 }, { 3, 3 } }));
    const TextStore::Pieces taken = store.Take(2, 4);
    QCOMPARE(taken, (TextStore::Pieces { { 1, 2 }, { 2, 6 }, { 1, 3 } }));
    QCOMPARE(store.Runs(), (TextStore::Pieces { { 2, 0 }, { 2, 4 } }));
    store.Put(2, taken);
    QCOMPARE(store.Runs(), before);
    QCOMPARE(store.Length(), 8);
    const std::vector<Command> changes
        = TextStore::Changes(Command::Kind::Insertion, 5, { { 5, 20 } }, u"ab\ncd", false);
    QCOMPARE(changes.size(), std::size_t(3));
    QVERIFY(changes[0] == (Command { Command::Kind::Insertion, 5, 20, 2 }));
    QVERIFY(changes[1] == (Command { Command::Kind::Break, 7, 22, 1 }));
    QVERIFY(changes[2] == (Command { Command::Kind::Insertion, 8, 23, 2 }));
}

QTEST_MAIN(TestMemoUndo)
#include "tst_memoundo.moc"

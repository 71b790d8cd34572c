// The memo's undo history without a widget: edits made through it on a plain string, then
// undone one step at a time. Which edits share a step is Qt's document's rule; the memo's
// comparisons with QPlainTextEdit (tst_memoundo, the differential run) check it against the
// stock widget, these rows check the history's own account of it.

#include "TextHistory.h"

#include <QTest>

#include <new>
#include <vector>

using namespace Qt::StringLiterals;
using Kind = TextHistory::EditKind;

namespace {

// An edit ([At, At + Length) becomes Text), an undo or a redo.
struct Operation
{
    enum class Type : std::uint8_t { Edit, Undo, Redo };
    Type What = Type::Edit;
    qsizetype At = 0;
    qsizetype Length = 0;
    QString Text;
    Kind How = Kind::Typed;
};

using Operations = std::vector<Operation>;

// Typing text at at, a character a key.
Operations Typing(qsizetype at, const QString &text)
{
    Operations typed;
    for (qsizetype i = 0; i < text.size(); ++i)
        typed.push_back({ Operation::Type::Edit, at + i, 0, text.sliced(i, 1), Kind::Typed });
    return typed;
}

// Delete at at; Backspace at at + 1 is the same removal.
Operation Removal(qsizetype at)
{
    return { Operation::Type::Edit, at, 1, QString(), Kind::Deleted };
}

Operation Edit(qsizetype at, qsizetype length, const QString &text, Kind how)
{
    return { Operation::Type::Edit, at, length, text, how };
}

Operation Undo()
{
    return { Operation::Type::Undo, 0, 0, QString(), Kind::Typed };
}

Operation Redo()
{
    return { Operation::Type::Redo, 0, 0, QString(), Kind::Typed };
}

Operations operator+(Operations first, const Operations &second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Operations operator+(Operations first, const Operation &second)
{
    first.push_back(second);
    return first;
}

// A text edited only through its history.
struct Session
{
    explicit Session(const QString &start)
        : Text(start)
    {
        History.Reset(Text.size());
    }

    TextHistory::Replace Replacer()
    {
        return [this](qsizetype at, qsizetype length, const QString &text) {
            Text.replace(at, length, text);
        };
    }

    void Do(const Operation &operation)
    {
        switch (operation.What) {
        case Operation::Type::Edit:
            History.Record(operation.At, Text.sliced(operation.At, operation.Length), operation.Text,
                operation.How, Replacer());
            break;
        case Operation::Type::Undo:
            Caret = History.Undo(Replacer());
            break;
        case Operation::Type::Redo:
            Caret = History.Redo(Replacer());
            break;
        }
    }

    QString Text;
    TextHistory History;
    qsizetype Caret = -1;
};

} // namespace

Q_DECLARE_METATYPE(Operations)

class TestTextHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void StepsJoinAsQtDocument_data();
    void StepsJoinAsQtDocument();
    void MovedTextIsNewest();
    void FailedChangeLeavesHistory();
};

void TestTextHistory::StepsJoinAsQtDocument_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<Operations>("operations");
    // The texts seen after each undo, until none is left.
    QTest::addColumn<QStringList>("undone");
    QTest::newRow("typing joins the typing before it")
        << QString() << Typing(0, u"abc"_s) << QStringList { u""_s };
    QTest::newRow("typing elsewhere in the text is a step of its own")
        << QString() << Typing(0, u"ab"_s) + Typing(0, u"x"_s) << QStringList { u"ab"_s, u""_s };
    QTest::newRow("Delete and Backspace join the removal beside them")
        << u"abcdef"_s << Operations { Removal(2), Removal(2), Removal(1) } << QStringList { u"abcdef"_s };
    QTest::newRow("typing after Delete")
        << u"abc"_s << Operations { Removal(1) } + Typing(1, u"x"_s) << QStringList { u"ac"_s, u"abc"_s };
    QTest::newRow("typing after a paste joins it")
        << QString() << Operations { Edit(0, 0, u"xy"_s, Kind::Grouped) } + Typing(2, u"z"_s)
        << QStringList { u""_s };
    QTest::newRow("a paste after typing")
        << QString() << Typing(0, u"a"_s) + Edit(1, 0, u"bc"_s, Kind::Grouped)
        << QStringList { u"a"_s, u""_s };
    QTest::newRow("typing over a selection")
        << u"abc"_s << Operations { Edit(1, 1, u"x"_s, Kind::Typed) } + Typing(2, u"y"_s)
        << QStringList { u"abc"_s };
    QTest::newRow("a typed paragraph break ends the typing")
        << QString() << Typing(0, u"a"_s) + Typing(1, u"\n"_s) + Typing(2, u"b"_s)
        << QStringList { u"a\n"_s, u"a"_s, u""_s };
    // Backspace removes "b" beside the removed "c", in the text and in the store.
    QTest::newRow("Backspace after an undone paragraph break")
        << u"abc\n"_s << Operations { Removal(2), Edit(3, 0, u"\n"_s, Kind::Grouped), Undo(), Removal(1) }
        << QStringList { u"abc\n"_s };
    QTest::newRow("Backspace after an undone break in an empty paragraph")
        << u"abc\n"_s
        << Operations { Removal(2), Edit(3, 0, u"\n"_s, Kind::BreakInEmptyParagraph), Undo(), Removal(1) }
        << QStringList { u"ab\n"_s, u"abc\n"_s };
    QTest::newRow("an edit after an undo takes the redo away")
        << QString() << Typing(0, u"a"_s) + Undo() + Typing(0, u"b"_s) + Redo() << QStringList { u""_s };
}

void TestTextHistory::StepsJoinAsQtDocument()
{
    QFETCH(QString, start);
    QFETCH(Operations, operations);
    QFETCH(QStringList, undone);
    Session session(start);
    for (const Operation &operation : operations)
        session.Do(operation);
    const QString edited = session.Text;
    QStringList seen;
    while (session.History.IsUndoAvailable()) {
        session.Do(Undo());
        seen << session.Text;
    }
    QCOMPARE(seen, undone);
    while (session.History.IsRedoAvailable())
        session.Do(Redo());
    QCOMPARE(session.Text, edited);
}

// A selection dragged back over the text before it: one step, which typing right after the moved
// text joins, and undo and redo place the caret where the drop left and found it.
void TestTextHistory::MovedTextIsNewest()
{
    Session session(u"abcXY"_s);
    session.History.Record(0, u"abcXY"_s, u"XYabc"_s, Kind::Grouped, session.Replacer());
    session.History.RecordMove(2, 3, 0, 2);
    session.Do(Typing(2, u"z"_s).front());
    QCOMPARE(session.Text, u"XYzabc"_s);
    session.Do(Undo());
    QCOMPARE(session.Text, u"abcXY"_s);
    QCOMPARE(session.Caret, 0);
    QVERIFY(!session.History.IsUndoAvailable());
    session.Do(Redo());
    QCOMPARE(session.Text, u"XYzabc"_s);
    QCOMPARE(session.Caret, 2);

    // Without a caret of its own, undo leaves it at the end of the text it put back.
    Session typed(u"xy"_s);
    for (const Operation &operation : Typing(1, u"ab"_s))
        typed.Do(operation);
    typed.Do(Undo());
    QCOMPARE(typed.Caret, 1);
    typed.Do(Redo());
    QCOMPARE(typed.Caret, 3);
}

// An edit whose text cannot be changed (no memory) leaves the history as it was.
void TestTextHistory::FailedChangeLeavesHistory()
{
    Session session(u"abc"_s);
    session.Do(Typing(3, u"d"_s).front());
    const TextHistory::Replace failing = [](qsizetype, qsizetype, const QString &) {
        throw std::bad_alloc();
    };
    QVERIFY_THROWS_EXCEPTION(
        std::bad_alloc, session.History.Record(4, QString(), u"e"_s, Kind::Typed, failing));
    QVERIFY_THROWS_EXCEPTION(std::bad_alloc, session.History.Undo(failing));
    // Typing goes on where it ended, as if nothing had happened between.
    session.Do(Typing(4, u"e"_s).front());
    QCOMPARE(session.Text, u"abcde"_s);
    session.Do(Undo());
    QCOMPARE(session.Text, u"abc"_s);
    QVERIFY(!session.History.IsUndoAvailable());
}

QTEST_GUILESS_MAIN(TestTextHistory)
#include "tst_texthistory.moc"

// TEdit against QLineEdit and TMemo against QPlainTextEdit on generated sequences of keys, typed
// text, clicks, drags, the wheel and clipboard changes (see EditDifferential.h). A fixed set of
// seeds runs here; the fuzz targets fuzz_edit and fuzz_memo drive the same engine for longer.
// EDIT_SEEDS=FIRST-LAST and MEMO_SEEDS=FIRST-LAST run other seeds.

#include "EditDifferential.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestEditDifferential : public QObject
{
    Q_OBJECT

private Q_SLOTS:

    void initTestCase() { EditDifferential::Prepare(); }

    void SameAsLineEditOnSeeds();
    void SameAsPlainTextEditOnSeeds();
    void SameAsLineEditOnSeedsThatDiffered_data();
    void SameAsLineEditOnSeedsThatDiffered();
    void SameAsPlainTextEditOnSeedsThatDiffered_data();
    void SameAsPlainTextEditOnSeedsThatDiffered();
    void DeliberateDifferencesEndASequence_data();
    void DeliberateDifferencesEndASequence();
};

namespace {

// Runs the seeds of FIRST-LAST in the variable, or first to last, on the target; fails with the
// first few differences shrunk.
void RunSeeds(EditDifferential::Control target, const char *variable, quint64 first, quint64 last)
{
    const QString range = qEnvironmentVariable(variable);
    if (!range.isEmpty()) {
        first = range.section(u'-', 0, 0).toULongLong();
        last = range.section(u'-', 1, 1).isEmpty() ? first : range.section(u'-', 1, 1).toULongLong();
    }
    QStringList failed;
    QString report;
    for (quint64 seed = first; seed <= last; ++seed) {
        EditDifferential::SeededChoices choices(seed);
        const EditDifferential::Case testCase = EditDifferential::Generate(choices, target);
        if (!EditDifferential::Run(testCase))
            continue;
        failed << QString::number(seed);
        // The first few differences are shrunk and shown; the rest only counted.
        if (failed.size() > 3)
            continue;
        const EditDifferential::Case shrunk = EditDifferential::Shrink(testCase);
        const std::optional<EditDifferential::Difference> difference = EditDifferential::Run(shrunk);
        report += u"\nseed %1, shrunk from %2 steps:\n%3  after step %4: %5\n"_s.arg(seed)
                      .arg(testCase.Steps.size())
                      .arg(EditDifferential::Describe(shrunk))
                      .arg(difference ? difference->StepIndex + 1 : 0)
                      .arg(difference ? difference->Description : u"(no longer differs)"_s);
    }
    if (!failed.isEmpty())
        qInfo().noquote() << report;
    QVERIFY2(failed.isEmpty(), qPrintable(u"seeds that differ: %1"_s.arg(failed.join(u", "_s))));
}

} // namespace

void TestEditDifferential::SameAsLineEditOnSeeds()
{
    RunSeeds(EditDifferential::Control::Edit, "EDIT_SEEDS", 1, 150);
}

void TestEditDifferential::SameAsPlainTextEditOnSeeds()
{
    RunSeeds(EditDifferential::Control::Memo, "MEMO_SEEDS", 1, 150);
}

// Seeds beyond the usual range whose sequences once differed: on X11 undoing or replacing
// nearly the whole of a long right-to-left line; a click in a text a little longer than the
// laid-out window, whose glyphs then stood a part of a pixel away from QLineEdit's; brackets in
// a long text whose partners lay far outside the laid-out window, or behind an unpaired one,
// and moved the glyphs around them; a drag in a long right-to-left text cut at its left end.
void TestEditDifferential::SameAsLineEditOnSeedsThatDiffered_data()
{
    QTest::addColumn<quint64>("seed");
    for (const quint64 seed : { 406, 410, 902, 2222, 3442, 3654, 3742, 3852 })
        QTest::newRow(qPrintable(QString::number(seed))) << seed;
}

void TestEditDifferential::SameAsLineEditOnSeedsThatDiffered()
{
    QFETCH(quint64, seed);
    EditDifferential::SeededChoices choices(seed);
    const std::optional<EditDifferential::Difference> difference
        = EditDifferential::Run(EditDifferential::Generate(choices));
    QVERIFY2(!difference, difference ? qPrintable(difference->Description) : "");
}

// Seeds whose sequences once differed between the memo and QPlainTextEdit, offscreen and on
// X11: typing after a click where it left off, an empty paste over a selection, a drag after a
// double click, Ctrl+K over a selection, keys that change nothing after the wheel, a move key
// offering the primary selection again, a press above the view, an edit that leaves the
// paragraph at the view's top with fewer lines than the view stood at (and the part of a pixel
// the move there leaves), the wheel after an edit that left QPlainTextEdit's scroll range stale
// or its count of a joined paragraph's lines, a third click after a double click and a click
// elsewhere.
void TestEditDifferential::SameAsPlainTextEditOnSeedsThatDiffered_data()
{
    QTest::addColumn<quint64>("seed");
    for (const quint64 seed : { 29, 69, 73, 85, 99, 148, 207, 208, 440, 488, 738, 998, 1035, 1088, 1440, 1464,
             1770, 2192, 2484, 2650, 2907, 3235, 4140, 5236 })
        QTest::newRow(qPrintable(QString::number(seed))) << seed;
}

void TestEditDifferential::SameAsPlainTextEditOnSeedsThatDiffered()
{
    QFETCH(quint64, seed);
    EditDifferential::SeededChoices choices(seed);
    const std::optional<EditDifferential::Difference> difference
        = EditDifferential::Run(EditDifferential::Generate(choices, EditDifferential::Control::Memo));
    QVERIFY2(!difference, difference ? qPrintable(difference->Description) : "");
}

Q_DECLARE_METATYPE(EditDifferential::Case)

namespace {

EditDifferential::Step Key(int key, Qt::KeyboardModifiers modifiers = {})
{
    EditDifferential::Step step;
    step.Key = key;
    step.Modifiers = modifiers.toInt();
    return step;
}

EditDifferential::Step Typed(const QString &text)
{
    EditDifferential::Step step;
    step.What = EditDifferential::Step::Kind::Type;
    step.Text = text;
    return step;
}

EditDifferential::Step Clip(const QString &text)
{
    EditDifferential::Step step;
    step.What = EditDifferential::Step::Kind::SetClipboard;
    step.Text = text;
    return step;
}

} // namespace

void TestEditDifferential::DeliberateDifferencesEndASequence_data()
{
    QTest::addColumn<EditDifferential::Case>("testCase");
    QTest::newRow("Ctrl+Shift+Backspace at the start deletes nothing") << EditDifferential::Case {
        u"abc def"_s, 300,
        { Key(Qt::Key_Home), Key(Qt::Key_Backspace, Qt::ControlModifier | Qt::ShiftModifier), Typed(u"x"_s) }
    };
    QTest::newRow("no caret beyond the text after a redo") << EditDifferential::Case { QString(), 300,
        { Clip(u"字"_s), Key(Qt::Key_Insert, Qt::ShiftModifier), Key(Qt::Key_Insert, Qt::ShiftModifier),
            Key(Qt::Key_Z, Qt::ControlModifier), Key(Qt::Key_Z, Qt::ControlModifier),
            Key(Qt::Key_Y, Qt::ControlModifier), Typed(u"x"_s) } };
    QTest::newRow("no stale selection after undo and redo") << EditDifferential::Case { u"abcdef"_s, 300,
        { Key(Qt::Key_End), Key(Qt::Key_Left, Qt::ShiftModifier), Typed(u"č"_s),
            Key(Qt::Key_Z, Qt::ControlModifier), Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier),
            Typed(u"x"_s) } };
    const EditDifferential::Step undo = Key(Qt::Key_Z, Qt::ControlModifier);
    QTest::newRow("the memo: Return twice in an empty text, undone twice with a move between")
        << EditDifferential::Case { QString(), 300,
               { Key(Qt::Key_Return), Key(Qt::Key_Return), undo, Key(Qt::Key_Home, Qt::ControlModifier), undo,
                   Typed(u"x"_s) },
               EditDifferential::Control::Memo };
    QTest::newRow("the memo: Delete, then Return in an empty paragraph, undone twice")
        << EditDifferential::Case { u"ab\n"_s, 300,
               { Key(Qt::Key_Delete), Key(Qt::Key_End, Qt::ControlModifier), Key(Qt::Key_Return), undo, undo,
                   Typed(u"x"_s) },
               EditDifferential::Control::Memo };
    QTest::newRow("the memo: a right-to-left line a little wider than the view")
        << EditDifferential::Case { u"العالمספרשלום123"
                                    u"ספרaalphaمرحبežluťoučký"
                                    u"سلامאשׁ"_s,
               300, { Typed(u"x"_s) }, EditDifferential::Control::Memo };
    EditDifferential::Step doubleClick;
    doubleClick.What = EditDifferential::Step::Kind::DoubleClick;
    doubleClick.X = 173;
    doubleClick.Y = 87;
    EditDifferential::Step elsewhere = doubleClick;
    elsewhere.What = EditDifferential::Step::Kind::Click;
    elsewhere.X = 192;
    elsewhere.Y = 9;
    EditDifferential::Step near = elsewhere;
    near.X = 175;
    near.Y = 80;
    QTest::newRow("the memo: a third click near a double click, after a click in another paragraph")
        << EditDifferential::Case { u"\n"_s, 300, { doubleClick, elsewhere, near, Typed(u"x"_s) },
               EditDifferential::Control::Memo };
    // Typed into the first line, the larger glyphs make it taller: the text no longer fits the
    // view, but QPlainTextEdit's scroll range still says it does.
    EditDifferential::Step wheel;
    wheel.What = EditDifferential::Step::Kind::Wheel;
    wheel.Key = -2;
    const QString fitting
        = u"ň\nl\n\n بالعالم1phabeta betabetabTento👍🏽\"text)20"
          u"26سلام\ntext\u200dạ̈👍🏽.كتاب,سلام123𝐀𝐁4.5ע😀é.كتاب"
          u"عספר4.5-kůň.\n ( 123مرحبا\"beta,žluťoučký)𝐀𝐁/:,Pří"
          u"lišPříliš(Přžluťoučký/:\"(2026אalphaשָׁלוֹם.   !? "
          u" !? žluťoučkýمرحبا!?-PřšTentoPřílišשָׁלוֹםžluťoučk"
          u"ýمرحpha בדיקה/:kůňPříli  -בדיקהא123漢字(text4.5\"سلا"
          u"مíliš4.5\u200f!?kůňbetaéalpha\u200déעולםbeta123"_s;
    QTest::newRow("the memo: the wheel after a line grew taller, a text that filled the view")
        << EditDifferential::Case { fitting, 300,
               { Key(Qt::Key_Return), Typed(u"𝐀𝐁žluťoučký漢字"_s), wheel, Typed(u"x"_s) },
               EditDifferential::Control::Memo };
}

// A sequence that reaches a deliberate difference ends there without a report.
void TestEditDifferential::DeliberateDifferencesEndASequence()
{
    QFETCH(EditDifferential::Case, testCase);
    QVERIFY(!EditDifferential::Run(testCase));
}

QTEST_MAIN(TestEditDifferential)
#include "tst_editdifferential.moc"

// TEdit against QLineEdit and TMemo against QPlainTextEdit on generated cases of keys, typed
// text, clicks, drags, the wheel and clipboard changes (see Comparison.h): a fixed sweep of seeds
// that finds new differences, the shrunk cases of the faults found so far, and the cases that
// end at a deliberate difference. The fuzz targets fuzz_edit and fuzz_memo drive the same
// generator for longer. EDIT_SEEDS=FIRST-LAST and MEMO_SEEDS=FIRST-LAST sweep other seeds.

#include "Comparison.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Stock::Case)

class TestEditDifferential : public QObject
{
    Q_OBJECT

private Q_SLOTS:

    void initTestCase() { Stock::Prepare(); }

    void SameAsLineEditOnSeeds();
    void SameAsPlainTextEditOnSeeds();
    void RegressionsStayFixed_data();
    void RegressionsStayFixed();
    void DeliberateDifferencesEndASequence_data();
    void DeliberateDifferencesEndASequence();
};

namespace {

// Sweeps the seeds of FIRST-LAST in the variable, or first to last, on the target; fails with
// the first few differences shrunk.
void RunSeeds(Stock::Control target, const char *variable, quint64 first, quint64 last)
{
    const QString range = qEnvironmentVariable(variable);
    if (!range.isEmpty()) {
        first = range.section(u'-', 0, 0).toULongLong();
        last = range.section(u'-', 1, 1).isEmpty() ? first : range.section(u'-', 1, 1).toULongLong();
    }
    QStringList failed;
    QString report;
    for (quint64 seed = first; seed <= last; ++seed) {
        Stock::SeededChoices choices(seed);
        const Stock::Case testCase = Stock::Generate(choices, target);
        if (!Stock::Run(testCase))
            continue;
        failed << QString::number(seed);
        // The first few differences are shrunk and shown; the rest only counted.
        if (failed.size() > 3)
            continue;
        const Stock::Case shrunk = Stock::Shrink(testCase);
        const std::optional<Stock::Difference> difference = Stock::Run(shrunk);
        report += u"\nseed %1, shrunk from %2 steps:\n%3  after step %4: %5\n"_s.arg(seed)
                      .arg(testCase.Steps.size())
                      .arg(Stock::Describe(shrunk))
                      .arg(difference ? difference->StepIndex + 1 : 0)
                      .arg(difference ? difference->Description : u"(no longer differs)"_s);
    }
    if (!failed.isEmpty())
        qInfo().noquote() << report;
    QVERIFY2(failed.isEmpty(), qPrintable(u"seeds that differ: %1"_s.arg(failed.join(u", "_s))));
}

Stock::Case Line(const QString &text, const QStringList &steps, int width = 300)
{
    return { Stock::Control::Edit, width, text, Stock::Script(steps) };
}

Stock::Case Memo(const QString &text, const QStringList &steps, int width = 713)
{
    return { Stock::Control::Memo, width, text, Stock::Script(steps) };
}

// The case shows no difference; where it ends at a deliberate one, that is the one named. (Some
// faults of a stock widget show on one platform only: QLineEdit's caret beyond its text after a
// redo is not seen on X11.)
void VerifyEndsAt(const Stock::Case &testCase, const QString &deliberate)
{
    const Stock::Outcome outcome = Stock::Play(testCase);
    QVERIFY2(!outcome.Difference, qPrintable(Stock::Disagreement(testCase, outcome)));
    if (outcome.Deliberate)
        QVERIFY2(!deliberate.isEmpty() && QString::fromUtf8(outcome.Deliberate).startsWith(deliberate),
            qPrintable(Stock::Disagreement(testCase, outcome)));
}

} // namespace

void TestEditDifferential::SameAsLineEditOnSeeds()
{
    RunSeeds(Stock::Control::Edit, "EDIT_SEEDS", 1, 150);
}

void TestEditDifferential::SameAsPlainTextEditOnSeeds()
{
    RunSeeds(Stock::Control::Memo, "MEMO_SEEDS", 1, 150);
}

// The shrunk cases of the faults that the sweep and the fuzzing found, each named for its
// fault, in regressions.json (the script's notation, Step.h): they agree on every step, or end
// at the deliberate difference that they once showed.
void TestEditDifferential::RegressionsStayFixed_data()
{
    QTest::addColumn<Stock::Case>("testCase");
    QTest::addColumn<QString>("deliberate"); // the start of its reason, or empty
    QFile file(QStringLiteral(REGRESSIONS_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    QVERIFY2(document.isArray(), qPrintable(error.errorString()));
    for (const QJsonValue &value : document.array()) {
        const QJsonObject row = value.toObject();
        QStringList steps;
        for (const QJsonValue &step : row[u"steps"_s].toArray())
            steps.append(step.toString());
        const Stock::Control target
            = row[u"control"_s].toString() == u"memo"_s ? Stock::Control::Memo : Stock::Control::Edit;
        QTest::newRow(qPrintable(row[u"name"_s].toString())) << Stock::Case { target, row[u"width"_s].toInt(),
            row[u"start"_s].toString(), Stock::Script(steps) }
                                                             << row[u"deliberate"_s].toString();
    }
}

void TestEditDifferential::RegressionsStayFixed()
{
    QFETCH(Stock::Case, testCase);
    QFETCH(QString, deliberate);
    VerifyEndsAt(testCase, deliberate);
}

void TestEditDifferential::DeliberateDifferencesEndASequence_data()
{
    QTest::addColumn<Stock::Case>("testCase");
    QTest::addColumn<QString>("deliberate"); // the start of its reason
    QTest::newRow("Ctrl+Shift+Backspace at the start deletes nothing")
        << Line(u"abc def"_s, { u"Home"_s, u"Ctrl+Shift+Backspace"_s, u"'x"_s }) << u"Ctrl with another"_s;
    QTest::newRow("no caret beyond the text after a redo") << Line(QString(),
        { u"=字"_s, u"Shift+Ins"_s, u"Shift+Ins"_s, u"Ctrl+Z"_s, u"Ctrl+Z"_s, u"Ctrl+Y"_s, u"'x"_s })
                                                           << u"QLineEdit's caret beyond"_s;
    QTest::newRow("no stale selection after undo and redo")
        << Line(u"abcdef"_s, { u"End"_s, u"Shift+Left"_s, u"'č"_s, u"Ctrl+Z"_s, u"Ctrl+Shift+Z"_s, u"'x"_s })
        << u"QLineEdit's stale one-character"_s;
    QTest::newRow("the memo: Return twice in an empty text, undone twice with a move between") << Memo(
        QString(), { u"Return"_s, u"Return"_s, u"Ctrl+Z"_s, u"Ctrl+Home"_s, u"Ctrl+Z"_s, u"'x"_s },
        300) << u"undo after a paragraph break"_s;
    QTest::newRow("the memo: Delete, then Return in an empty paragraph, undone twice")
        << Memo(u"ab\n"_s, { u"Del"_s, u"Ctrl+End"_s, u"Return"_s, u"Ctrl+Z"_s, u"Ctrl+Z"_s, u"'x"_s }, 300)
        << u"undo after a paragraph break"_s;
    QTest::newRow("the memo: a right-to-left line a little wider than the view") << Memo(
        u"العالمספרשלום123"
        u"ספרaalphaمرحبežluťoučký"
        u"سلامאשׁ"_s,
        { u"'x"_s }, 300) << u"a line that the text layout makes a little wider"_s;
    QTest::newRow("the memo: a third click near a double click, after a click in another paragraph") << Memo(
        u"\n"_s, { u"@@173,87"_s, u"@192,9"_s, u"@175,80"_s, u"'x"_s }, 300) << u"a third click soon after"_s;
    // Typed into the first line, the larger glyphs make it taller: the text no longer fits the
    // view, but QPlainTextEdit's scroll range still says it does.
    const QString fitting
        = u"ň\nl\n\n بالعالم1phabeta betabetabTento👍🏽\"text)20"
          u"26سلام\ntext\u200dạ̈👍🏽.كتاب,سلام123𝐀𝐁4.5ע😀é.كتاب"
          u"عספר4.5-kůň.\n ( 123مرحبا\"beta,žluťoučký)𝐀𝐁/:,Pří"
          u"lišPříliš(Přžluťoučký/:\"(2026אalphaשָׁלוֹם.   !? "
          u" !? žluťoučkýمرحبا!?-PřšTentoPřílišשָׁלוֹםžluťoučk"
          u"ýمرحpha בדיקה/:kůňPříli  -בדיקהא123漢字(text4.5\"سلا"
          u"مíliš4.5\u200f!?kůňbetaéalpha\u200déעולםbeta123"_s;
    QTest::newRow("the memo: the wheel after a line grew taller, a text that filled the view")
        << Memo(fitting, { u"Return"_s, u"'𝐀𝐁žluťoučký漢字"_s, u"*-2"_s, u"'x"_s }, 300)
        << u"an edit that makes a line taller"_s;
}

// A case that reaches a deliberate difference ends there without a report, and says which.
void TestEditDifferential::DeliberateDifferencesEndASequence()
{
    QFETCH(Stock::Case, testCase);
    QFETCH(QString, deliberate);
    VerifyEndsAt(testCase, deliberate);
    // Offscreen every one of them shows.
    if (!QGuiApplication::clipboard()->supportsSelection())
        QVERIFY(Stock::Play(testCase).Deliberate);
}

QTEST_MAIN(TestEditDifferential)
#include "tst_editdifferential.moc"

// TEdit against QLineEdit on generated sequences of keys, typed text, clicks, drags and
// clipboard changes (see EditDifferential.h). A fixed set of seeds runs here; the fuzz target
// fuzz_edit drives the same engine for longer. EDIT_SEEDS=FIRST-LAST runs other seeds.

#include "EditDifferential.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestEditDifferential : public QObject
{
    Q_OBJECT

private Q_SLOTS:

    void initTestCase() { EditDifferential::Prepare(); }

    void SameAsLineEditOnSeeds();
    void DeliberateDifferencesEndASequence();
};

void TestEditDifferential::SameAsLineEditOnSeeds()
{
    quint64 first = 1;
    quint64 last = 150;
    const QString range = qEnvironmentVariable("EDIT_SEEDS");
    if (!range.isEmpty()) {
        first = range.section(u'-', 0, 0).toULongLong();
        last = range.section(u'-', 1, 1).isEmpty() ? first : range.section(u'-', 1, 1).toULongLong();
    }
    QStringList failed;
    QString report;
    for (quint64 seed = first; seed <= last; ++seed) {
        EditDifferential::SeededChoices choices(seed);
        const EditDifferential::Case testCase = EditDifferential::Generate(choices);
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

// A sequence that reaches a deliberate difference ends there without a report: Ctrl+Shift+
// Backspace at the start of the text deletes nothing in TEdit.
void TestEditDifferential::DeliberateDifferencesEndASequence()
{
    using EditDifferential::Step;
    EditDifferential::Case testCase;
    testCase.StartText = u"abc def"_s;
    Step home;
    home.Key = Qt::Key_Home;
    Step wordBack;
    wordBack.Key = Qt::Key_Backspace;
    wordBack.Modifiers = int(Qt::ControlModifier | Qt::ShiftModifier);
    Step typed;
    typed.What = Step::Kind::Type;
    typed.Text = u"x"_s;
    testCase.Steps = { home, wordBack, typed };
    QVERIFY(!EditDifferential::Run(testCase));
}

QTEST_MAIN(TestEditDifferential)
#include "tst_editdifferential.moc"

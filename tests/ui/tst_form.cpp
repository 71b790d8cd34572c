// The main window with real widgets on the offscreen platform: start-up, a press of the
// button, the explanation texts, the error report and the keyboard. Runs in a temporary
// working directory that holds the explanation files.

#include "Announcement.h"
#include "Credit.h"
#include "TApplication.h"
#include "TForm1.h"
#include "TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <cstdio>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

struct Report
{
    QString Text;
    QString Caption;
    bool WindowShown;
};

// The controls that take clicks, named in a table before the test makes the window.
enum class Control {
    Label1,
    Label2,
    Label3,
    Label4,
    Image1,
};

QWidget *ControlOfForm(Control control)
{
    switch (control) {
    case Control::Label1:
        return Form1->Label1;
    case Control::Label2:
        return Form1->Label2;
    case Control::Label3:
        return Form1->Label3;
    case Control::Label4:
        return Form1->Label4;
    case Control::Image1:
        return Form1->Image1;
    }
    return nullptr;
}

// A column that holds what a handler does.
using Action = std::function<void()>;

const QString Lab1Text = u"Znaky se počítají do 255 bajtů.\nDruhý řádek"_s;

// A window whose construction runs out of memory, started by the test in a child process.
constexpr std::string_view UnbuildableFormChild = "--unbuildable-form";

class UnbuildableForm : public TForm
{
public:
    UnbuildableForm() { throw std::bad_alloc(); }
};

int StartUnbuildableForm(int argc, char **argv)
{
    TApplication application(argc, argv);
    Application->ReportSink = [](const QString &text, const QString &caption) {
        std::printf("%s: %s\n", qUtf8Printable(caption), qUtf8Printable(text));
    };
    UnbuildableForm *form = nullptr;
    Application->CreateForm(form);
    return 0;
}

} // namespace

class TestForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void StartUp();
    void StartUpWithoutAssignment();
    void UnbuildableWindowEndsWithExitCode1();
    void TimerDrivesCredit();
    void ResizingMovesNothing();

    void PressShowsCountsAndChart();
    void PressCountsFirst255Characters();
    void ImagePaintsNothingBeforeFirstPress();

    void ExplanationClicks_data();
    void ExplanationClicks();
    void HiddenLabelsTakeNoClicks();
    void ClickNeedsReleaseOverControl();
    void FailedLoadKeepsMemo();
    void EqualReloadKeepsCaretAndSelection();
    void OversizedTextIsRefused();

    void ErrorReport_data();
    void ErrorReport();
    void HandlerExceptions_data();
    void HandlerExceptions();
    void Title_data();
    void Title();

    void AutoSelectOnActivation();
    void TabOrder();
    void KeysOnButton1_data();
    void KeysOnButton1();

    void ExplanationKeys_data();
    void ExplanationKeys();
    void ExplanationKeysWaitForLabels();
    void NumberRowOfAnyLayout_data();
    void NumberRowOfAnyLayout();
    void AltKeysNeverType_data();
    void AltKeysNeverType();
    void AltWithEditingKeyEdits();

    void AccessibleNamesAndChartDescription();
    void AccessibleRolesAndPress_data();
    void AccessibleRolesAndPress();
    void ContextMenusAreCzech();
    void ResultsAndExplanationsAreAnnounced();

private:
    void StartAndShow();
    void ClickInWindow(QWidget *control, QPoint pointInControl);
    void PressButton1();

    TApplication ApplicationObject;
    QTemporaryDir WorkingDirectory;
    QList<Report> Reports;
};

void TestForm::initTestCase()
{
    QVERIFY(WorkingDirectory.isValid());
    QVERIFY(QDir::setCurrent(WorkingDirectory.path()));
    WriteFile(u"t13_zadani.txt"_s,
        "\xEF\xBB\xBF"
        "Zad\xC3\xA1n\xC3\xAD\r\nProgram po\xC4\x8D\xC3\xADt\xC3\xA1 znaky.");
    WriteFile(u"t13_Lab1.txt"_s, "\xEF\xBB\xBF" + Lab1Text.toUtf8());
    WriteFile(u"t13_Lab2.txt"_s, "Lab2 without a mark");
    WriteFile(u"t13_Lab3.txt"_s,
        QByteArray("\xFF\xFEL\0a\0b\0"
                   "3\0",
            10));
    WriteFile(u"t13_Lab4.txt"_s, "Lab4\nLF only\n");
    WriteFile(u"t13_Img1.txt"_s, "Img1");
    Application->ReportSink = [this](const QString &text, const QString &caption) {
        Reports.append({ text, caption, Form1 && Form1->isVisible() });
    };
}

void TestForm::cleanup()
{
    delete Form1;
    Form1 = nullptr;
    Application->MainForm = nullptr;
    Reports.clear();
    QVERIFY(QDir::setCurrent(WorkingDirectory.path()));
}

void TestForm::StartAndShow()
{
    Application->CreateForm(Form1);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
}

// Through the window, as a user's click goes: Qt finds the control under the point, so a
// layer on top that took mouse events, or a hidden control that did, would show here.
void TestForm::ClickInWindow(QWidget *control, QPoint pointInControl)
{
    const QPoint point = control->mapTo(Form1, pointInControl);
    QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, point);
}

void TestForm::PressButton1()
{
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
}

void TestForm::StartUp()
{
    Application->CreateForm(Form1);
    QVERIFY(Application->MainForm == Form1);
    QVERIFY(Reports.isEmpty());
    // The application's title, which the error report's caption shows, comes from the
    // executable's file name.
    QCOMPARE(Application->Title, u"tst_form"_s);
    QCOMPARE(Form1->windowTitle(), u"Analýza znaků"_s);
    QCOMPARE(Form1->Width(), 800);
    QCOMPARE(Form1->Height(), 600);
    QCOMPARE(Form1->font().family(), u"Tahoma"_s);
    QCOMPARE(Form1->font().pixelSize(), 11);
    QCOMPARE(Form1->palette().color(QPalette::Window).rgb(), ColorToRGB(clBtnFace));
    // Texts laid out before a control takes the window's font use the same face.
    QCOMPARE(QApplication::font(), Form1->font());
    QCOMPARE(Form1->windowIcon().availableSizes(), (QList<QSize> { { 16, 16 }, { 32, 32 } }));
    QCOMPARE(Form1->Button1->text(), u"Spuštění analýzy"_s);
    QCOMPARE(Form1->Edit1->text(), StartSentence);
    QCOMPARE(Form1->Memo1->PlainText(), u"Zadání\nProgram počítá znaky."_s);
    for (TLabel *label : { Form1->Label1, Form1->Label2, Form1->Label3, Form1->Label4 })
        QVERIFY(label->isHidden());
    QVERIFY(Form1->Image1->Picture().isNull());
    QCOMPARE(Form1->Image1->geometry(), QRect(40, 80, 713, 217));
    QCOMPARE(Form1->Memo1->geometry(), QRect(40, 312, 713, 246));

    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QCOMPARE(Form1->Width(), 800);
    QCOMPARE(Form1->Height(), 600);
    QVERIFY(Reports.isEmpty());
}

void TestForm::StartUpWithoutAssignment()
{
    QTemporaryDir empty;
    QVERIFY(QDir::setCurrent(empty.path()));
    Application->CreateForm(Form1);

    QCOMPARE(Reports.size(), 1);
    const QString path = QDir(empty.path()).absoluteFilePath(u"t13_zadani.txt"_s);
    QCOMPARE(Reports[0].Text, u"Cannot open file \"%1\". No such file or directory."_s.arg(path));
    QCOMPARE(Reports[0].Caption, Application->Title);
    QVERIFY(!Reports[0].WindowShown);
    // The steps of FormCreate before the load have taken effect.
    QCOMPARE(Form1->Memo1->PlainText(), u"Memo1"_s);
    QVERIFY(Form1->Label1->isHidden());
    QVERIFY(Form1->Label4->isHidden());
    QCOMPARE(Form1->Button1->text(), u"Spuštění analýzy"_s);
    QCOMPARE(Form1->Width(), 800);
    QCOMPARE(Form1->Height(), 600);
}

// A failure outside every handler while the window is built is reported, and the program
// ends with exit code 1: not with std::terminate.
void TestForm::UnbuildableWindowEndsWithExitCode1()
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), { QString::fromLatin1(UnbuildableFormChild) });
    QVERIFY(child.waitForFinished(60'000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 1);
    QCOMPARE(child.readAllStandardOutput(), QByteArray("tst_form: Out of memory.\n"));
}

void TestForm::TimerDrivesCredit()
{
    StartAndShow();
    const int before = CreditPos;
    QTRY_VERIFY_WITH_TIMEOUT(CreditPos != before, 5000);
}

void TestForm::ResizingMovesNothing()
{
    StartAndShow();
    QList<QRect> before;
    for (QWidget *control : { static_cast<QWidget *>(Form1->Edit1), static_cast<QWidget *>(Form1->Image1),
             static_cast<QWidget *>(Form1->Memo1) })
        before.append(control->geometry());
    Form1->resize(300, 200);
    QCOMPARE(Form1->Edit1->geometry(), before[0]);
    Form1->resize(1200, 900);
    QCOMPARE(Form1->Image1->geometry(), before[1]);
    QCOMPARE(Form1->Memo1->geometry(), before[2]);
}

void TestForm::PressShowsCountsAndChart()
{
    StartAndShow();
    PressButton1();

    QVERIFY(Reports.isEmpty());
    QCOMPARE(Form1->Label1->text(), u"Počet znaků: 73"_s);
    QCOMPARE(Form1->Label2->text(), u"Počet samohlásek: 26"_s);
    QCOMPARE(Form1->Label3->text(), u"Počet souhlásek: 36"_s);
    QCOMPARE(Form1->Label4->text(), u"Počet jiných znaků: 11"_s);
    for (TLabel *label : { Form1->Label1, Form1->Label2, Form1->Label3, Form1->Label4 }) {
        QVERIFY(label->isVisible());
        QCOMPARE(label->width(), label->sizeHint().width());
    }

    const QImage &chart = Form1->Image1->Picture();
    QCOMPARE(chart.size(), QSize(713, 217));
    QCOMPARE(chart.pixel(0, 0), clBlack);
    QCOMPARE(chart.pixel(712, 216), clBlack);
    QCOMPARE(chart.pixel(1, 1), clWhite);
    QCOMPARE(chart.pixel(300, 187), clBlack); // baseline
    QCOMPARE(chart.pixel(100, 157), clBlack); // E: 10 occurrences, top outline at 187 - 30
    QCOMPARE(chart.pixel(102, 170), clRed);
    QCOMPARE(chart.pixel(102, 156), clWhite);
    QCOMPARE(chart.pixel(542, 110), clWhite); // vowels: 26, a white column from y = 109
    QCOMPARE(chart.pixel(542, 109), clBlack);
    QCOMPARE(chart.pixel(562, 79), clBlack); // consonants: 36, from y = 79

    // The window shows the bitmap at Image1's place.
    const QImage window = Form1->grab().toImage();
    QCOMPARE(window.pixel(Form1->Image1->mapTo(Form1, QPoint(102, 170))), clRed);
    QCOMPARE(window.pixel(Form1->Image1->mapTo(Form1, QPoint(300, 187))), clBlack);
}

void TestForm::PressCountsFirst255Characters()
{
    StartAndShow();
    // Beyond QLineEdit's default limit of 32767 characters.
    Form1->Edit1->selectAll();
    Form1->Edit1->insert(QString(40000, u'a'));
    QCOMPARE(Form1->Edit1->text().size(), 40000);
    PressButton1();
    QCOMPARE(Form1->Label1->text(), u"Počet znaků: 255"_s);
    QCOMPARE(Form1->Label2->text(), u"Počet samohlásek: 255"_s);
}

void TestForm::ImagePaintsNothingBeforeFirstPress()
{
    StartAndShow();
    const QImage window = Form1->grab().toImage();
    QCOMPARE(window.pixel(Form1->Image1->mapTo(Form1, QPoint(0, 0))), ColorToRGB(clBtnFace));
    QCOMPARE(window.pixel(Form1->Image1->mapTo(Form1, QPoint(356, 108))), ColorToRGB(clBtnFace));
}

void TestForm::ExplanationClicks_data()
{
    QTest::addColumn<Control>("control");
    QTest::addColumn<QString>("text");
    QTest::newRow("Label1: UTF-8 with BOM") << Control::Label1 << Lab1Text;
    QTest::newRow("Label2: ANSI") << Control::Label2 << u"Lab2 without a mark"_s;
    QTest::newRow("Label3: UTF-16LE") << Control::Label3 << u"Lab3"_s;
    QTest::newRow("Label4: LF breaks") << Control::Label4 << u"Lab4\nLF only\n"_s;
    QTest::newRow("Image1") << Control::Image1 << u"Img1"_s;
}

void TestForm::ExplanationClicks()
{
    QFETCH(Control, control);
    QFETCH(QString, text);
    StartAndShow();
    PressButton1();
    ClickInWindow(ControlOfForm(control), QPoint(3, 3));
    QVERIFY(Reports.isEmpty());
    QCOMPARE(Form1->Memo1->PlainText(), text);
}

void TestForm::HiddenLabelsTakeNoClicks()
{
    StartAndShow();
    const QString assignment = Form1->Memo1->PlainText();
    for (TLabel *label : { Form1->Label1, Form1->Label2, Form1->Label3, Form1->Label4 })
        ClickInWindow(label, QPoint(3, 3));
    QCOMPARE(Form1->Memo1->PlainText(), assignment);
    // The empty chart area takes clicks before any chart is drawn.
    ClickInWindow(Form1->Image1, QPoint(356, 108));
    QCOMPARE(Form1->Memo1->PlainText(), u"Img1"_s);
    QVERIFY(Reports.isEmpty());
}

void TestForm::ClickNeedsReleaseOverControl()
{
    StartAndShow();
    const QString assignment = Form1->Memo1->PlainText();
    QWindow *window = Form1->windowHandle();
    const QPoint inside = Form1->Image1->mapTo(Form1, QPoint(10, 10));
    QTest::mousePress(window, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(window, Qt::LeftButton, {}, Form1->Edit1->mapTo(Form1, QPoint(10, 10)));
    QCOMPARE(Form1->Memo1->PlainText(), assignment);
    QTest::mouseClick(window, Qt::RightButton, {}, inside);
    QCOMPARE(Form1->Memo1->PlainText(), assignment);
}

void TestForm::FailedLoadKeepsMemo()
{
    StartAndShow();
    PressButton1();
    ClickInWindow(Form1->Label1, QPoint(3, 3));
    QVERIFY(QFile::rename(u"t13_Img1.txt"_s, u"moved.txt"_s));
    ClickInWindow(Form1->Image1, QPoint(3, 3));
    QVERIFY(QFile::rename(u"moved.txt"_s, u"t13_Img1.txt"_s));

    QCOMPARE(Reports.size(), 1);
    const QString path = QDir(WorkingDirectory.path()).absoluteFilePath(u"t13_Img1.txt"_s);
    QCOMPARE(Reports[0].Text, u"Cannot open file \"%1\". No such file or directory."_s.arg(path));
    QVERIFY(Reports[0].WindowShown);
    QCOMPARE(Form1->Memo1->PlainText(), Lab1Text);
}

void TestForm::EqualReloadKeepsCaretAndSelection()
{
    StartAndShow();
    PressButton1();
    ClickInWindow(Form1->Label1, QPoint(3, 3));
    Form1->Memo1->SetSelection(3, 9);

    ClickInWindow(Form1->Label1, QPoint(3, 3));
    QCOMPARE(Form1->Memo1->SelectionAnchor(), 3);
    QCOMPARE(Form1->Memo1->CaretPosition(), 9);

    // After an edit the same file puts its text back.
    Form1->Memo1->setFocus();
    QTest::keyClick(Form1->Memo1, Qt::Key_X);
    QVERIFY(Form1->Memo1->PlainText() != Lab1Text);
    ClickInWindow(Form1->Label1, QPoint(3, 3));
    QCOMPARE(Form1->Memo1->PlainText(), Lab1Text);

    // A file changed on disk shows its new content at the next click.
    WriteFile(u"t13_Lab1.txt"_s, "changed");
    ClickInWindow(Form1->Label1, QPoint(3, 3));
    WriteFile(u"t13_Lab1.txt"_s, "\xEF\xBB\xBF" + Lab1Text.toUtf8());
    QCOMPARE(Form1->Memo1->PlainText(), u"changed"_s);
}

void TestForm::OversizedTextIsRefused()
{
    StartAndShow();
    // One unit over the memo's capacity of 16,777,216 UTF-16 units.
    WriteFile(u"t13_Img1.txt"_s, QByteArray(16 * 1024 * 1024 + 1, 'a'));
    ClickInWindow(Form1->Image1, QPoint(3, 3));
    WriteFile(u"t13_Img1.txt"_s, "Img1");

    QCOMPARE(Reports.size(), 1);
    QCOMPARE(Reports[0].Text, u"Text exceeds memo capacity."_s);
    QCOMPARE(Form1->Memo1->PlainText(), u"Zadání\nProgram počítá znaky."_s);
}

void TestForm::ErrorReport_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << u"Chyba"_s << u"Chyba."_s;
    QTest::newRow("digit") << u"Error 5"_s << u"Error 5."_s;
    QTest::newRow("letter with a diacritic") << u"Chybička"_s << u"Chybička."_s;
    QTest::newRow("slash, just above the full stop") << u"a/"_s << u"a/."_s;
    QTest::newRow("full stop") << u"Done."_s << u"Done."_s;
    QTest::newRow("comma") << u"a,"_s << u"a,"_s;
    QTest::newRow("hyphen") << u"a-"_s << u"a-"_s;
    QTest::newRow("closing parenthesis") << u"(a)"_s << u"(a)"_s;
    QTest::newRow("quotation mark") << u"\"a\""_s << u"\"a\""_s;
    QTest::newRow("blank") << u"Cannot open file \"x\". "_s << u"Cannot open file \"x\". "_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestForm::ErrorReport()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    Application->ShowException(Exception(ToUnicodeString(message)));
    QCOMPARE(Reports.size(), 1);
    QCOMPARE(Reports[0].Text, shown);
    QCOMPARE(Reports[0].Caption, Application->Title);
}

void TestForm::HandlerExceptions_data()
{
    QTest::addColumn<Action>("raise");
    QTest::addColumn<QString>("shown");
    QTest::newRow("program's exception") << Action([] {
        throw EInvalidOperation(u"Text exceeds memo capacity");
    }) << u"Text exceeds memo capacity."_s;
    QTest::newRow("out of memory") << Action([] {
        throw std::bad_alloc();
    }) << u"Out of memory."_s;
    QTest::newRow("other std::exception") << Action([] {
        throw std::runtime_error("bad thing");
    }) << u"bad thing."_s;
}

// Each handler runs through the dispatch, so an exception ends the handler, is reported once,
// and never reaches Qt's event loop; what the handler did before it stays done.
void TestForm::HandlerExceptions()
{
    QFETCH(Action, raise);
    QFETCH(QString, shown);
    StartAndShow();
    Form1->Button1->OnClick = [raise](TObject *) {
        Form1->Label1->SetVisible(true);
        raise();
    };
    PressButton1();
    QCOMPARE(Reports.size(), 1);
    QCOMPARE(Reports[0].Text, shown);
    QVERIFY(Form1->Label1->isVisible());
    // The window goes on working.
    Form1->Button1->OnClick = Handler(Form1, &TForm1::Button1Click);
    PressButton1();
    QCOMPARE(Form1->Label1->text(), u"Počet znaků: 73"_s);
}

void TestForm::Title_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("title");
    QTest::newRow("program") << u"/usr/local/bin/AnalyzaZnaku"_s << u"Analyzaznaku"_s;
    QTest::newRow("cut at the first dot") << u"/opt/v1.2/Prog.Test.exe"_s << u"Prog"_s;
    QTest::newRow("first character keeps its case") << u"tOOL"_s << u"tool"_s;
    QTest::newRow("letters with diacritics") << u"/x/ČÁRKA"_s << u"Čárka"_s;
    QTest::newRow("nothing before the dot") << u"/x/.hidden"_s << QString();
}

void TestForm::Title()
{
    QFETCH(QString, fileName);
    QFETCH(QString, title);
    QCOMPARE(TApplication::TitleFromFileName(fileName), title);
}

void TestForm::AutoSelectOnActivation()
{
    StartAndShow();
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
    QCOMPARE(Form1->Edit1->selectedText(), Form1->Edit1->text());

    // Coming back to the front later keeps a selection that the user made.
    Form1->Edit1->setSelection(6, 4);
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
    QCOMPARE(Form1->Edit1->selectedText(), u"text"_s);
}

void TestForm::TabOrder()
{
    StartAndShow();
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QWidget *expected[] = { Form1->Button1, Form1->Memo1, Form1->Edit1, Form1->Button1 };
    for (QWidget *next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // Back through the memo to the edit box, which selects its whole text again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
    QCOMPARE(Form1->Edit1->selectedText(), Form1->Edit1->text());
}

void TestForm::KeysOnButton1_data()
{
    QTest::addColumn<bool>("onButton");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("pressed");
    const int none = Qt::NoModifier;
    const int alt = Qt::AltModifier;
    QTest::newRow("Enter on Button1") << true << int(Qt::Key_Return) << none << true;
    QTest::newRow("keypad Enter on Button1") << true << int(Qt::Key_Enter) << none << true;
    QTest::newRow("Space on Button1") << true << int(Qt::Key_Space) << none << true;
    QTest::newRow("Enter in Edit1") << false << int(Qt::Key_Return) << none << false;
    // Alt with a key is a key of the window, not one of the button.
    QTest::newRow("Alt+Space on Button1") << true << int(Qt::Key_Space) << alt << false;
    QTest::newRow("Alt+Enter on Button1") << true << int(Qt::Key_Return) << alt << false;
}

void TestForm::KeysOnButton1()
{
    QFETCH(bool, onButton);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, pressed);
    StartAndShow();
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QWidget *target = onButton ? static_cast<QWidget *>(Form1->Button1) : Form1->Edit1;
    target->setFocus(Qt::TabFocusReason);
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(Form1->Label1->isVisible(), pressed);
}

void TestForm::AccessibleNamesAndChartDescription()
{
    StartAndShow();
    PressButton1();
    QAccessibleInterface *form = QAccessible::queryAccessibleInterface(Form1);
    QVERIFY(form);
    QCOMPARE(form->text(QAccessible::Name), u"Analýza znaků"_s);

    // Every control is named; the credit line's layer is no control and is not shown.
    QStringList names;
    for (int i = 0; i < form->childCount(); ++i) {
        if (!form->child(i)->state().invisible)
            names.append(form->child(i)->text(QAccessible::Name));
    }
    names.sort();
    QCOMPARE(names,
        QStringList({ u"Graf četnosti písmen"_s, u"Počet jiných znaků: 11"_s, u"Počet samohlásek: 26"_s,
            u"Počet souhlásek: 36"_s, u"Počet znaků: 73"_s, u"Spuštění analýzy"_s, u"Text k analýze"_s,
            u"Zadání a vysvětlení"_s }));

    const QString description
        = QAccessible::queryAccessibleInterface(Form1->Image1)->text(QAccessible::Description);
    QVERIFY2(description.startsWith(u"Výskyty písmen: A 4, B 1, C 2,"_s), qPrintable(description));
    QVERIFY2(description.endsWith(u"Samohlásek celkem 26, souhlásek celkem 36. Alt+5 zobrazí vysvětlení."_s),
        qPrintable(description));

    // Under the pointer, the image is found; where there is no control, nothing is (the layer
    // over the whole window would otherwise stand there).
    const QPoint inImage = Form1->Image1->mapToGlobal(QPoint(356, 108));
    QAccessibleInterface *found = form->childAt(inImage.x(), inImage.y());
    QVERIFY(found);
    QCOMPARE(found->object(), Form1->Image1);
    const QPoint background = Form1->mapToGlobal(QPoint(20, 20));
    QCOMPARE(form->childAt(background.x(), background.y()), nullptr);
}

void TestForm::ExplanationKeys_data()
{
    QTest::addColumn<int>("focus");
    QTest::addColumn<int>("digit");
    QTest::addColumn<QString>("text");
    const char *const focusNames[] = { "Edit1", "Button1", "Memo1" };
    const QString texts[]
        = { Lab1Text, u"Lab2 without a mark"_s, u"Lab3"_s, u"Lab4\nLF only\n"_s, u"Img1"_s };
    for (int focus = 0; focus < 3; ++focus) {
        for (int digit = 1; digit <= 5; ++digit) {
            QTest::addRow("Alt+%d in %s", digit, focusNames[focus]) << focus << digit << texts[digit - 1];
        }
    }
}

// Alt+1 to Alt+5 do what a click on Label1 to Label4 or on Image1 does, wherever the focus is,
// and the focused control neither takes the key as typing nor loses the focus.
void TestForm::ExplanationKeys()
{
    QFETCH(int, focus);
    QFETCH(int, digit);
    QFETCH(QString, text);
    StartAndShow();
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    PressButton1();
    QWidget *focused[] = { Form1->Edit1, Form1->Button1, Form1->Memo1 };
    QWidget *target = focused[focus];
    target->setFocus(Qt::TabFocusReason);
    const QString edit = Form1->Edit1->text();

    QTest::keyClick(target, Qt::Key(Qt::Key_0 + digit), Qt::AltModifier);
    QVERIFY(Reports.isEmpty());
    QCOMPARE(Form1->Memo1->PlainText(), text);
    QCOMPARE(QApplication::focusWidget(), target);
    QCOMPARE(Form1->Edit1->text(), edit);
}

// Before the first analysis the labels are hidden and their keys do nothing; the chart's key
// works from the start, as a click on the chart does.
void TestForm::ExplanationKeysWaitForLabels()
{
    StartAndShow();
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    const QString assignment = Form1->Memo1->PlainText();
    for (Qt::Key key : { Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4 })
        QTest::keyClick(Form1->Edit1, key, Qt::AltModifier);
    QCOMPARE(Form1->Memo1->PlainText(), assignment);
    QTest::keyClick(Form1->Edit1, Qt::Key_5, Qt::AltModifier);
    QCOMPARE(Form1->Memo1->PlainText(), u"Img1"_s);
    QVERIFY(Reports.isEmpty());
}

void TestForm::NumberRowOfAnyLayout_data()
{
    QTest::addColumn<int>("focus");
    QTest::newRow("in Edit1") << 0;
    QTest::newRow("in Memo1") << 1;
}

// On the Czech layout the key 2 of the number row types ě: with Alt it shows the explanation
// of Label2 as Alt+2 does, and the focused control does not type the letter. X11 and Wayland
// give the key's place as its XKB key code, 11 for the key 2.
void TestForm::NumberRowOfAnyLayout()
{
    QFETCH(int, focus);
    StartAndShow();
    PressButton1();
    QWidget *target = focus == 0 ? static_cast<QWidget *>(Form1->Edit1) : Form1->Memo1;
    target->setFocus();
    const QString edit = Form1->Edit1->text();
    QKeyEvent press(QEvent::KeyPress, 0x11A, Qt::AltModifier, 11, 0x1ec, 0, u"ě"_s);
    QApplication::sendEvent(target, &press);
    QCOMPARE(Form1->Memo1->PlainText(), u"Lab2 without a mark"_s);
    QCOMPARE(Form1->Edit1->text(), edit);

    QVERIFY(Reports.isEmpty());
}

void TestForm::AltKeysNeverType_data()
{
    QTest::addColumn<bool>("afterPress");
    QTest::addColumn<bool>("inMemo");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    // The memo's text afterwards: an explanation, empty where the key leaves it as it was.
    QTest::addColumn<QString>("memo");
    QTest::addColumn<bool>("types");

    struct Case
    {
        const char *Name;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        QString Text;
        QString Before; // what it loads before the first press
        QString After; // and after it
        bool Types;
    };

    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const Case cases[] = {
        // A hidden label's key does nothing, and types nothing either.
        { "Alt+1", Qt::Key_1, alt, u"1"_s, {}, Lab1Text, false },
        { "Alt+4", Qt::Key_4, alt, u"4"_s, {}, u"Lab4\nLF only\n"_s, false },
        { "Alt+5", Qt::Key_5, alt, u"5"_s, u"Img1"_s, u"Img1"_s, false },
        { "Alt+6", Qt::Key_6, alt, u"6"_s, {}, {}, false },
        { "Alt+a", Qt::Key_A, alt, u"a"_s, {}, {}, false },
        { "Alt+x", Qt::Key_X, alt, u"x"_s, {}, {}, false },
        { "Alt+Shift+A", Qt::Key_A, alt | Qt::ShiftModifier, u"A"_s, {}, {}, false },
        { "Alt+Space", Qt::Key_Space, alt, u" "_s, {}, {}, false },
        { "Alt+Enter", Qt::Key_Return, alt, u"\r"_s, {}, {}, false },
        // AltGr types the third level of the layout: Qt on X11 gives AltGr+Q on the Czech
        // layout as a backslash with GroupSwitchModifier and without Alt.
        { "AltGr+q on the Czech layout", Qt::Key_Backslash, Qt::GroupSwitchModifier, u"\\"_s, {}, {}, true },
        { "AltGr without a modifier", Qt::Key_Backslash, Qt::NoModifier, u"\\"_s, {}, {}, true },
    };
    for (const bool afterPress : { false, true }) {
        for (const bool inMemo : { false, true }) {
            for (const Case &c : cases) {
                QTest::addRow("%s in %s %s", c.Name, inMemo ? "Memo1" : "Edit1",
                    afterPress ? "after the first press" : "before the first press")
                    << afterPress << inMemo << int(c.Key) << int(c.Modifiers) << c.Text
                    << (afterPress ? c.After : c.Before) << c.Types;
            }
        }
    }
}

// Alt with a key is a key of the window: it shows an explanation whose control is shown, and
// otherwise does nothing; it never types into Edit1 or Memo1, which AltGr does.
void TestForm::AltKeysNeverType()
{
    QFETCH(bool, afterPress);
    QFETCH(bool, inMemo);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(QString, memo);
    QFETCH(bool, types);
    StartAndShow();
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    if (afterPress)
        PressButton1();
    QWidget *target = inMemo ? static_cast<QWidget *>(Form1->Memo1) : Form1->Edit1;
    target->setFocus(Qt::MouseFocusReason);
    const QString edit = Form1->Edit1->text();
    const QString memoBefore = Form1->Memo1->PlainText();

    QTest::sendKeyEvent(QTest::Click, target, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
    QVERIFY(Reports.isEmpty());
    QCOMPARE(QApplication::focusWidget(), target);
    if (types) {
        QVERIFY((inMemo ? Form1->Memo1->PlainText() : Form1->Edit1->text()).contains(text));
        return;
    }
    QCOMPARE(Form1->Edit1->text(), edit);
    QCOMPARE(Form1->Memo1->PlainText(), memo.isEmpty() ? memoBefore : memo);
    // A press counts the text as it was.
    PressButton1();
    QCOMPARE(Form1->Label1->text(), u"Počet znaků: 73"_s);
}

// Alt with a key that types nothing is an editing key of the focused control, as in Qt's own
// widgets: Alt+Backspace does in Edit1 what it does in QLineEdit (deletes the character before
// the caret; undoes in the Windows keyboard scheme) and in Memo1 what QPlainTextEdit does.
void TestForm::AltWithEditingKeyEdits()
{
    StartAndShow();
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QLineEdit line(Form1->Edit1->text());
    QPlainTextEdit plain(Form1->Memo1->PlainText());
    const auto press = [](QWidget *target, Qt::Key key) {
        target->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(target, key, Qt::ControlModifier);
        QTest::keyClicks(target, u"xy"_s);
        QTest::keyClick(target, Qt::Key_Backspace, Qt::AltModifier);
    };
    press(Form1->Edit1, Qt::Key_End);
    press(&line, Qt::Key_End);
    QCOMPARE(Form1->Edit1->text(), line.text());
    press(Form1->Memo1, Qt::Key_End);
    press(&plain, Qt::Key_End);
    QCOMPARE(Form1->Memo1->PlainText(), plain.toPlainText());
}

void TestForm::AccessibleRolesAndPress_data()
{
    ExplanationClicks_data();
}

// Each label, once shown, and the image offer the action Press, which does what a click does;
// the window is a frame that carries the credit line as its description.
void TestForm::AccessibleRolesAndPress()
{
    QFETCH(Control, control);
    QFETCH(QString, text);
    StartAndShow();
    QWidget *widget = ControlOfForm(control);
    const bool isImage = control == Control::Image1;
    const int key = int(control) + 1;
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), isImage ? QAccessible::Graphic : QAccessible::StaticText);
    QVERIFY(accessible->text(QAccessible::Description).contains(u"Alt+%1 zobrazí vysvětlení."_s.arg(key)));
    QAccessibleActionInterface *actions = accessible->actionInterface();
    QVERIFY(actions);
    // A hidden label takes no click.
    QCOMPARE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()), isImage);

    PressButton1();
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(Reports.isEmpty());
    QCOMPARE(Form1->Memo1->PlainText(), text);
    QVERIFY(!widget->hasFocus());

    QAccessibleInterface *form = QAccessible::queryAccessibleInterface(Form1);
    QCOMPARE(form->role(), QAccessible::Window);
    QCOMPARE(form->text(QAccessible::Description), QStringView(CreditText).trimmed().toString());
    if (!isImage)
        QCOMPARE(accessible->text(QAccessible::Name), static_cast<TLabel *>(widget)->text());
}

// Qt's own texts come from its Czech translation, whatever the locale (the tests run in C).
void TestForm::ContextMenusAreCzech()
{
    Application->CreateForm(Form1);
    const std::unique_ptr<QMenu> editMenu(Form1->Edit1->createStandardContextMenu());
    const std::unique_ptr<QMenu> memoMenu(Form1->Memo1->createStandardContextMenu());
    for (QMenu *menu : { editMenu.get(), memoMenu.get() }) {
        QStringList texts;
        for (const QAction *action : menu->actions()) {
            if (!action->isSeparator())
                texts.append(action->text().section(u'\t', 0, 0).remove(u'&'));
        }
        QCOMPARE(texts,
            QStringList({ u"Zpět"_s, u"Znovu"_s, u"Vyjmout"_s, u"Kopírovat"_s, u"Vložit"_s, u"Smazat"_s,
                u"Vybrat vše"_s }));
    }
}

namespace {

// The accessible names that a control has each time it is shown.
class ShowRecorder : public QObject
{
public:
    QStringList Names;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            Names.append(static_cast<QWidget *>(watched)->accessibleName());
        return false;
    }
};

} // namespace

// A screen reader reads out what a notification says when it is shown: the counts after a press
// of the button and the explanation after a key or click of a label, since neither has the
// focus. The notification is hidden again, so that the window's controls are what they were,
// and the focus stays where it was.
void TestForm::ResultsAndExplanationsAreAnnounced()
{
    StartAndShow();
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Announcement *announcement = nullptr;
    for (QWidget *child : Form1->findChildren<QWidget *>()) {
        if (auto *found = dynamic_cast<Announcement *>(child)) {
            QVERIFY(!announcement);
            announcement = found;
        }
    }
    QVERIFY(announcement);
    QCOMPARE(QAccessible::queryAccessibleInterface(announcement)->role(), QAccessible::Notification);
    ShowRecorder shown;
    announcement->installEventFilter(&shown);
    Form1->Button1->setFocus(Qt::TabFocusReason);

    QTest::keyClick(Form1->Button1, Qt::Key_Space);
    QCOMPARE(shown.Names,
        QStringList {
            u"Počet znaků: 73. Počet samohlásek: 26. Počet souhlásek: 36. Počet jiných znaků: 11."_s });
    QVERIFY(announcement->isHidden());

    QTest::keyClick(Form1->Button1, Qt::Key_1, Qt::AltModifier);
    ClickInWindow(Form1->Label2, QPoint(2, 2));
    QTest::keyClick(Form1->Button1, Qt::Key_5, Qt::AltModifier);
    QCOMPARE(shown.Names.mid(1), (QStringList { Lab1Text, u"Lab2 without a mark"_s, u"Img1"_s }));
    QVERIFY(announcement->isHidden());
    QVERIFY(announcement->geometry().isEmpty());
    QCOMPARE(QApplication::focusWidget(), Form1->Button1);
    QVERIFY(Reports.isEmpty());
}

int main(int argc, char **argv)
{
    if (argc == 2 && argv[1] == UnbuildableFormChild)
        return StartUnbuildableForm(argc, argv);
    QApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    TestForm test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_form.moc"

#include "Comparison.h"
#include "Snapshot.h"
#include "TEdit.h"
#include "TMemo.h"
#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QWheelEvent>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace Stock {

namespace {

constexpr int EditHeight = 21;
constexpr int MemoHeight = 246;

// EDIT_DIFFERENTIAL_TRACE=1 prints both controls' caret after every step.
const bool Trace = qEnvironmentVariableIntValue("EDIT_DIFFERENTIAL_TRACE") != 0;

// ---- What is compared

template<typename Edit> Snapshot SnapshotOf(const Edit *edit)
{
    return { edit->text(), edit->cursorPosition(), edit->selectedText(), edit->selectionStart(),
        edit->isUndoAvailable(), edit->isRedoAvailable(), Clipboards::Read(),
        edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().x() };
}

// Whether QPlainTextEdit's scroll bar still holds a range and page that its own rule no longer
// gives for the paragraphs as they are laid out now: it counts them again only when its count of
// lines or its widest line changes, not when a line grows or shrinks in height. Paragraphs at
// the end not laid out yet leave it unknown, taken as not stale.
bool ScrollLimitStale(const QPlainTextEdit *memo)
{
    const QTextDocument *document = memo->document();
    const qreal visible = memo->viewport()->height() - document->documentMargin() - 1;
    qreal y = 0;
    int fromBottom = 0;
    for (QTextBlock block = document->lastBlock(); block.isValid(); block = block.previous()) {
        const QTextLayout *layout = block.layout();
        if (layout->lineCount() == 0)
            return false;
        y += layout->boundingRect().bottom() + (block.next().isValid() ? 0 : document->documentMargin());
        if (y > visible) {
            int line = 0;
            while (line < layout->lineCount() && layout->lineAt(line).naturalTextRect().top() < y - visible)
                ++line;
            fromBottom += layout->lineCount() - line;
            break;
        }
        fromBottom += layout->lineCount();
    }
    const QScrollBar *bar = memo->verticalScrollBar();
    return bar->pageStep() != fromBottom || bar->maximum() != std::max(0, document->lineCount() - fromBottom);
}

// The text position that a click at the point of the view lands on. cursorForPosition() cuts
// the view's offset to whole pixels first, which the clicks and the painting do not: where the
// view's top stands a part of a pixel into a line, it may name the line above the one shown.
int PositionAt(const QPlainTextEdit *memo, QPointF point)
{
    const QTextCursor cursor = memo->textCursor();
    return cursor.block().position() + memo->inputMethodQuery(Qt::ImCursorPosition, point).toInt();
}

// The memo's selected text as QTextCursor gives it, paragraphs ended by U+2029; the caret's x
// in the view.
Snapshot SnapshotOf(const QPlainTextEdit *memo)
{
    const QTextCursor cursor = memo->textCursor();
    return { memo->toPlainText(), cursor.position(), cursor.selectedText(),
        cursor.hasSelection() ? cursor.selectionStart() : -1, memo->document()->isUndoAvailable(),
        memo->document()->isRedoAvailable(), Clipboards::Read(), memo->cursorRect().x(),
        PositionAt(memo, QPointF(1, 1)), memo->horizontalScrollBar()->value(), memo->document()->lineCount(),
        ScrollLimitStale(memo) };
}

Snapshot SnapshotOf(const TMemo *memo)
{
    const qsizetype start = std::min(memo->CaretPosition(), memo->SelectionAnchor());
    const qsizetype end = std::max(memo->CaretPosition(), memo->SelectionAnchor());
    return { memo->PlainText(), int(memo->CaretPosition()),
        memo->PlainText().sliced(start, end - start).replace(u'\n', QChar::ParagraphSeparator),
        start < end ? int(start) : -1, memo->IsUndoAvailable(), memo->IsRedoAvailable(), Clipboards::Read(),
        static_cast<const QWidget *>(memo)->inputMethodQuery(Qt::ImCursorRectangle).toRect().x()
            - memo->viewport()->x(),
        int(memo->PositionAt(memo->viewport()->pos() + QPoint(1, 1))) };
}

// What differs between the two snapshots, or an empty string; the caret's x and the first line
// shown only where `view`.
QString Compare(const Snapshot &stock, const Snapshot &own, const QString &stockName, bool view)
{
    QStringList differences;
    const auto show = [](const QString &text) {
        return text.size() > 80 ? text.left(80) + u"… (%1 units)"_s.arg(text.size()) : text;
    };
    if (own.Text != stock.Text)
        differences << u"text \"%1\", %3 \"%2\""_s.arg(show(own.Text), show(stock.Text), stockName);
    if (own.Cursor != stock.Cursor)
        differences << u"caret %1, %3 %2"_s.arg(own.Cursor).arg(stock.Cursor).arg(stockName);
    if (own.Selected != stock.Selected || own.SelectionStart != stock.SelectionStart)
        differences << u"selection from %1 \"%2\", %5 from %3 \"%4\""_s.arg(own.SelectionStart)
                           .arg(show(own.Selected))
                           .arg(stock.SelectionStart)
                           .arg(show(stock.Selected))
                           .arg(stockName);
    if (own.UndoAvailable != stock.UndoAvailable || own.RedoAvailable != stock.RedoAvailable)
        differences << u"undo/redo available %1/%2, %5 %3/%4"_s.arg(own.UndoAvailable)
                           .arg(own.RedoAvailable)
                           .arg(stock.UndoAvailable)
                           .arg(stock.RedoAvailable)
                           .arg(stockName);
    if (own.Clips.Clipboard != stock.Clips.Clipboard)
        differences << u"clipboard \"%1\", %3 \"%2\""_s.arg(
            show(own.Clips.Clipboard), show(stock.Clips.Clipboard), stockName);
    if (own.Clips.Selection != stock.Clips.Selection)
        differences << u"primary selection \"%1\", %3 \"%2\""_s.arg(
            show(own.Clips.Selection), show(stock.Clips.Selection), stockName);
    const int tolerance = stock.Text.size() <= WholeLayoutLength ? 0 : 1;
    if (!view)
        return differences.join(u"; "_s);
    if (differences.isEmpty() && std::abs(own.CaretX - stock.CaretX) > tolerance)
        differences << u"caret at x %1, %3 %2"_s.arg(own.CaretX).arg(stock.CaretX).arg(stockName);
    if (differences.isEmpty() && own.FirstShown != stock.FirstShown)
        differences
            << u"first line shown at %1, %3 at %2"_s.arg(own.FirstShown).arg(stock.FirstShown).arg(stockName);
    return differences.join(u"; "_s);
}

// ---- Doing a step

// Both controls paint after every event, as at a person's pace: QLineEdit scrolls only when
// it paints, TEdit whenever it lays out, so two events between paints may leave them scrolled
// differently. QLineEdit's scroll comes to rest after a few paints (its blinking caret
// repaints it); TEdit's at once.
void Repaint(QWidget *edit)
{
    for (int paints = 0; paints < 4; ++paints) {
        const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        edit->repaint();
        if (paints > 0 && edit->inputMethodQuery(Qt::ImCursorRectangle).toRect() == caret)
            break;
    }
}

// Keys go to `keys`, the mouse to `mouse` (the memo's viewport), at `at` and a drag on to `to`.
void Apply(QWidget *keys, QWidget *mouse, const Step &step, QPoint at, QPoint to)
{
    const auto modifiers = Qt::KeyboardModifiers::fromInt(step.Modifiers);
    const auto click = [&](Qt::MouseButton button, Qt::KeyboardModifiers held) {
        QTest::mousePress(mouse, button, held, at);
        Repaint(keys);
        QTest::mouseRelease(mouse, button, held, at);
    };
    switch (step.What) {
    case Step::Kind::Key:
        QTest::keyClick(keys, Qt::Key(step.Key), modifiers);
        break;
    case Step::Kind::Type:
        // One key event for each code point, as a keyboard sends a pair; a mark comes on its own.
        for (qsizetype i = 0; i < step.Text.size(); ++i) {
            const qsizetype length = step.Text.at(i).isHighSurrogate() && i + 1 < step.Text.size()
                    && step.Text.at(i + 1).isLowSurrogate()
                ? 2
                : 1;
            const QString unit = step.Text.mid(i, length);
            const char16_t c = unit.at(0).unicode();
            if (length == 1 && c > 0x20 && c < 0x7f)
                QTest::keyClick(keys, char(c));
            else
                QTest::sendKeyEvent(QTest::Click, keys, Qt::Key_unknown, unit, Qt::NoModifier);
            Repaint(keys);
            i += length - 1;
        }
        break;
    case Step::Kind::Commit: {
        QInputMethodEvent commit;
        commit.setCommitString(step.Text);
        QApplication::sendEvent(keys, &commit);
        break;
    }
    case Step::Kind::Click:
        click(Qt::LeftButton, modifiers);
        break;
    case Step::Kind::DoubleClick:
    case Step::Kind::TripleClick:
        click(Qt::LeftButton, {});
        Repaint(keys);
        QTest::mouseDClick(mouse, Qt::LeftButton, {}, at);
        if (step.What == Step::Kind::TripleClick) {
            Repaint(keys);
            click(Qt::LeftButton, {});
        }
        break;
    case Step::Kind::Drag:
        QTest::mousePress(mouse, Qt::LeftButton, {}, at);
        Repaint(keys);
        QTest::mouseMove(mouse, (at + to) / 2);
        Repaint(keys);
        QTest::mouseMove(mouse, to);
        Repaint(keys);
        QTest::mouseRelease(mouse, Qt::LeftButton, {}, to);
        break;
    case Step::Kind::MiddleClick:
        click(Qt::MiddleButton, {});
        break;
    case Step::Kind::Drop: {
        QMimeData data;
        data.setText(step.Text);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(mouse, &drop);
        break;
    }
    case Step::Kind::Wheel: {
        const QPointF middle(mouse->width() / 2, mouse->height() / 2);
        QWheelEvent wheel(middle, mouse->mapToGlobal(middle), {}, QPoint(0, 120 * step.Key), Qt::NoButton,
            modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(mouse, &wheel);
        break;
    }
    case Step::Kind::SetClipboard:
        QGuiApplication::clipboard()->setText(step.Text, QClipboard::Clipboard);
        break;
    case Step::Kind::SetSelection:
        if (QGuiApplication::clipboard()->supportsSelection())
            QGuiApplication::clipboard()->setText(step.Text, QClipboard::Selection);
        break;
    }
    Repaint(keys);
}

// Whether the text has letters written right to left.
bool HasRightToLeft(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
    });
}

} // namespace

// ---- The two pairs

// What the run loop asks of a pair of a control and its stock widget.
class Pair
{
public:
    virtual ~Pair() = default;
    virtual Control Target() const = 0;
    virtual QString StockName() const = 0;
    virtual Snapshot StockSnapshot() const = 0;
    virtual Snapshot OwnSnapshot() const = 0;
    virtual void ApplyToStock(const Step &step) = 0;
    virtual void ApplyToOwn(const Step &step) = 0;
    // Why the step is left out for both, or null.
    virtual const char *LeftOut(const Step &step, const Clipboards &clips) const = 0;
    // Whether the step breaks an empty paragraph (a rule of Qt's undo steps depends on it).
    virtual bool BreaksEmptyParagraph(const Step &step) const = 0;
    // Whether the caret's x and the first line shown are compared now.
    virtual bool ViewCompared() const = 0;
};

namespace {

// A top-level window of its own for a control.
template<typename Control> struct Window
{
    QWidget Top;
    Control *Widget;

    template<typename... Arguments>
    Window(int width, int height, Arguments &&...arguments)
        : Widget(new Control(std::forward<Arguments>(arguments)...))
    {
        Widget->setParent(&Top);
        Widget->setGeometry(0, 0, width, height);
        Widget->setFocusPolicy(Qt::NoFocus);
        Top.resize(width, height);
        Top.show();
        if (QTest::qWaitForWindowExposed(&Top))
            Widget->repaint();
    }
};

class LineWindows : public Pair
{
public:
    LineWindows(int width, const QString &text)
        : StockWindow(width, EditHeight, text)
        , OwnWindow(width, EditHeight, nullptr, 0, 0, width, EditHeight, text)
    {
        StockWindow.Widget->setMaxLength(std::numeric_limits<int>::max());
        StockWindow.Widget->repaint();
        OwnWindow.Widget->setGeometry(0, 0, width, EditHeight);
        OwnWindow.Widget->repaint();
    }

    Control Target() const override { return Control::Edit; }

    QString StockName() const override { return u"QLineEdit"_s; }

    Snapshot StockSnapshot() const override { return SnapshotOf(StockWindow.Widget); }

    Snapshot OwnSnapshot() const override { return SnapshotOf(OwnWindow.Widget); }

    void ApplyToStock(const Step &step) override { Apply(StockWindow.Widget, step); }

    void ApplyToOwn(const Step &step) override { Apply(OwnWindow.Widget, step); }

    const char *LeftOut(const Step &, const Clipboards &) const override { return nullptr; }

    bool BreaksEmptyParagraph(const Step &) const override { return false; }

    bool ViewCompared() const override { return true; }

    Window<QLineEdit> StockWindow;
    Window<TEdit> OwnWindow;

private:
    // A row counts from the box's middle.
    static void Apply(QWidget *edit, const Step &step)
    {
        const int middle = EditHeight / 2;
        Stock::Apply(edit, edit, step, QPoint(step.X, middle + step.Y), QPoint(step.X2, middle + step.Y2));
    }
};

class MemoWindows : public Pair
{
public:
    MemoWindows(int width, const QString &text)
        : StockMemo(new QPlainTextEdit(&StockTop))
        , OwnMemo(new TMemo(&OwnTop, 0, 0, width, MemoHeight, text))
    {
        StockMemo->setGeometry(0, 0, width, MemoHeight);
        StockMemo->setTabChangesFocus(true);
        StockMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        StockMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        StockMemo->setPlainText(text);
        for (QWidget *top : { &StockTop, &OwnTop }) {
            top->resize(width, MemoHeight);
            top->show();
            (void)QTest::qWaitForWindowExposed(top);
        }
        for (QWidget *control : { static_cast<QWidget *>(StockMemo), static_cast<QWidget *>(OwnMemo) }) {
            control->setFocusPolicy(Qt::NoFocus);
            control->repaint();
        }
    }

    Control Target() const override { return Control::Memo; }

    QString StockName() const override { return u"QPlainTextEdit"_s; }

    Snapshot StockSnapshot() const override { return SnapshotOf(StockMemo); }

    Snapshot OwnSnapshot() const override { return SnapshotOf(OwnMemo); }

    void ApplyToStock(const Step &step) override
    {
        Apply(StockMemo, StockMemo->viewport(), step, PointOf(step), QPoint(step.X2, step.Y2));
    }

    void ApplyToOwn(const Step &step) override
    {
        Apply(OwnMemo, OwnMemo->viewport(), step, PointOf(step), QPoint(step.X2, step.Y2));
    }

    const char *LeftOut(const Step &step, const Clipboards &clips) const override
    {
        const QPlainTextEdit *stock = StockMemo;
        if (step.What == Step::Kind::Drag && PressesSelection(step))
            return "a press in the stock widget's selection starts a drag, which the offscreen platform does "
                   "not run";
        if (step.What == Step::Kind::MiddleClick && clips.Selection.isEmpty())
            return "a middle click while nobody owns the primary selection crashes QPlainTextEdit";
        const bool vertical = step.IsKey(Qt::Key_Up) || step.IsKey(Qt::Key_Down) || step.IsKey(Qt::Key_PageUp)
            || step.IsKey(Qt::Key_PageDown);
        if (vertical && HasRightToLeft(stock->toPlainText()))
            return "up and down in right-to-left text: QPlainTextEdit moves the caret to places outside the "
                   "line below or above; the memo keeps to the line";
        return nullptr;
    }

    // The memo lays out a paragraph longer than MaxBlockLength in pieces, and past the first
    // piece it wraps otherwise than QPlainTextEdit, so from then on the views part (the
    // generator makes no such paragraph).
    bool ViewCompared() const override
    {
        const QString text = StockMemo->toPlainText();
        for (qsizetype start = 0; start <= text.size() && !ViewsParted;) {
            qsizetype end = text.indexOf(u'\n', start);
            if (end < 0)
                end = text.size();
            ViewsParted = end - start > TMemo::MaxBlockLength;
            start = end + 1;
        }
        return !ViewsParted;
    }

    bool BreaksEmptyParagraph(const Step &step) const override
    {
        return (step.IsKey(Qt::Key_Return) || step.IsKey(Qt::Key_Enter))
            && StockMemo->textCursor().block().text().isEmpty();
    }

    QWidget StockTop;
    QWidget OwnTop;
    QPlainTextEdit *StockMemo;
    TMemo *OwnMemo;
    mutable bool ViewsParted = false;

private:
    // A text position becomes the point where the stock widget shows it, which is where the
    // memo does.
    QPoint PointOf(const Step &step) const
    {
        if (!step.AtText)
            return QPoint(step.X, step.Y);
        QTextCursor at = StockMemo->textCursor();
        at.setPosition(step.X);
        return StockMemo->cursorRect(at).center() + QPoint(2, 0);
    }

    // Whether a press at the step's point would start a drag of the stock widget's selection.
    bool PressesSelection(const Step &step) const
    {
        const QPlainTextEdit *stock = StockMemo;
        const QTextCursor cursor = stock->textCursor();
        if (!cursor.hasSelection())
            return false;
        const int at = stock->cursorForPosition(PointOf(step)).position();
        return at >= cursor.selectionStart() && at <= cursor.selectionEnd();
    }
};

// ---- The run loop

Outcome PlayOn(Pair &pair, const std::vector<Step> &steps)
{
    const Control target = pair.Target();
    Snapshot before = pair.OwnSnapshot();
    Snapshot stockBefore = pair.StockSnapshot();
    if (const QString difference = Compare(stockBefore, before, pair.StockName(), pair.ViewCompared());
        !difference.isEmpty()) {
        const Step none;
        const Context context { none, before, stockBefore, stockBefore, before, false, false };
        if (const char *why = DeliberatelyDifferent(target, context))
            return { std::nullopt, why, -1 };
        return { Difference { -1, difference }, nullptr, -1 };
    }
    bool wordsClicked = false;
    bool emptyParagraphBroken = false;
    for (int i = 0; i < int(steps.size()); ++i) {
        const Step &step = steps[std::size_t(i)];
        // Each control starts the step from the same clipboards, so that what one of them
        // copied cannot stand in for what the other did not.
        const Clipboards clips = Clipboards::Read();
        if (pair.LeftOut(step, clips))
            continue;
        emptyParagraphBroken = emptyParagraphBroken || pair.BreaksEmptyParagraph(step);
        pair.ApplyToStock(step);
        const Snapshot stockAfter = pair.StockSnapshot();
        clips.Write();
        pair.ApplyToOwn(step);
        const Snapshot ownAfter = pair.OwnSnapshot();
        const QString difference = Compare(stockAfter, ownAfter, pair.StockName(), pair.ViewCompared());
        if (Trace) {
            qInfo("%d. %s: caret %d/%d at x %d/%d, selection %d/%d, first shown %d/%d", i + 1,
                qPrintable(ScriptOf(step)), ownAfter.Cursor, stockAfter.Cursor, ownAfter.CaretX,
                stockAfter.CaretX, ownAfter.SelectionStart, stockAfter.SelectionStart, ownAfter.FirstShown,
                stockAfter.FirstShown);
        }
        if (!difference.isEmpty()) {
            const Context context { step, before, stockBefore, stockAfter, ownAfter, wordsClicked,
                emptyParagraphBroken };
            if (const char *why = DeliberatelyDifferent(target, context))
                return { std::nullopt, why, i };
            return { Difference { i, difference }, nullptr, i };
        }
        if (step.What == Step::Kind::DoubleClick || step.What == Step::Kind::TripleClick)
            wordsClicked = true;
        before = ownAfter;
        stockBefore = stockAfter;
    }
    return { std::nullopt, nullptr, int(steps.size()) };
}

} // namespace

namespace {

// Each pair starts from empty clipboards.
template<typename Windows> std::unique_ptr<Pair> Fresh(int width, const QString &text)
{
    Clipboards().Write();
    return std::make_unique<Windows>(width, text);
}

} // namespace

Comparison::Comparison(std::unique_ptr<Pair> windows)
    : Windows(std::move(windows))
{ }

Comparison::~Comparison() = default;

Outcome Comparison::Play(const std::vector<Step> &steps)
{
    return PlayOn(*Windows, steps);
}

void Comparison::ApplyToStock(const Step &step)
{
    Windows->ApplyToStock(step);
}

void Comparison::ApplyToOwn(const Step &step)
{
    Windows->ApplyToOwn(step);
}

LinePair::LinePair(int width, const QString &text)
    : Comparison(Fresh<LineWindows>(width, text))
{ }

QLineEdit *LinePair::Stock() const
{
    return static_cast<const LineWindows *>(Windows.get())->StockWindow.Widget;
}

TEdit *LinePair::Own() const
{
    return static_cast<const LineWindows *>(Windows.get())->OwnWindow.Widget;
}

MemoPair::MemoPair(int width, const QString &text)
    : Comparison(Fresh<MemoWindows>(width, text))
{ }

QPlainTextEdit *MemoPair::Stock() const
{
    return static_cast<const MemoWindows *>(Windows.get())->StockMemo;
}

TMemo *MemoPair::Own() const
{
    return static_cast<const MemoWindows *>(Windows.get())->OwnMemo;
}

Outcome Play(const Case &testCase)
{
    if (testCase.Target == Control::Memo)
        return MemoPair(testCase.Width, testCase.StartText).Play(testCase.Steps);
    return LinePair(testCase.Width, testCase.StartText).Play(testCase.Steps);
}

std::optional<Difference> Run(const Case &testCase)
{
    return Play(testCase).Difference;
}

QString Disagreement(const Case &testCase, const Outcome &outcome)
{
    if (outcome.Agreed())
        return {};
    const QString what = outcome.Difference
        ? outcome.Difference->Description
        : u"deliberate difference: "_s + QString::fromUtf8(outcome.Deliberate);
    return u"after step %1: %2\n%3"_s.arg(outcome.StepIndex + 1).arg(what, Describe(testCase));
}

void Prepare()
{
    QApplication::setDoubleClickInterval(60'000);
}

} // namespace Stock

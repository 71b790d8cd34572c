#include "Snapshot.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Stock {

namespace {

struct DeliberateDifference
{
    Control Target;
    const char *Why;
    bool (*Explains)(const Context &context);
};

// Whether the text has a mark, a joiner or an emoji's skin tone, which make clusters that Qt
// draws with several glyphs.
bool HasSeveralGlyphCluster(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isMark() || c == u'\u200d')
            return true;
        if (c == u'\xd83c' && i + 1 < text.size() && text.at(i + 1) >= u'\xdffb'
            && text.at(i + 1) <= u'\xdfff')
            return true;
    }
    return false;
}

// Both controls agree on all but where the view stands.
bool OnlyViewDiffers(const Context &c)
{
    return c.Own.Text == c.Stock.Text && c.Own.Cursor == c.Stock.Cursor
        && c.Own.SelectionStart == c.Stock.SelectionStart && c.Own.Selected == c.Stock.Selected
        && c.Own.FirstShown != c.Stock.FirstShown;
}

bool IsUndo(const Step &step)
{
    return step.What == Step::Kind::Key && (step.Modifiers & Qt::ControlModifier) && step.Key == Qt::Key_Z
        && !(step.Modifiers & Qt::ShiftModifier);
}

// The one list of the ways in which the two controls deliberately differ from their stock
// widgets, keeping ours where Qt's widget is at fault. A case that reaches one of them ends
// there. Not generated at all: Alt combinations (in the program's window every Alt combination
// is a key of the window, not typed text), in the memo Shift+Enter (the memo breaks the
// paragraph) and paragraphs long enough to be laid out in pieces. Enter is generated for the
// line edit: both leave it to the window.
constexpr DeliberateDifference Deliberate[] = {
    { Control::Edit,
        "QLineEdit's stale one-character selection after Shift+Left, typing, undo and redo: it "
        "reports selected text (and paints it highlighted) while it has no selection; TEdit has none",
        [](const Context &c) {
            return c.Stock.SelectionStart < 0 && !c.Stock.Selected.isEmpty() && c.Own.SelectionStart < 0
                && c.Own.Selected.isEmpty() && c.Own.Text == c.Stock.Text && c.Own.Cursor == c.Stock.Cursor;
        } },
    { Control::Edit,
        "a click or the press of a drag in a text longer than TEdit lays out at once may land a "
        "unit or a pair away, or, where two places share one x at a change of direction, on the "
        "other of them: TEdit's laid-out window starts elsewhere than QLineEdit's line, so glyphs "
        "sit a fraction of a pixel apart. Qt's hit test (in both) puts a point on part of a "
        "cluster drawn with several glyphs (a letter with marks, an emoji with a skin tone, a "
        "joiner) at an end of the line, so there a pixel apart may be the whole line apart",
        [](const Context &c) {
            const bool mouse = c.Now.IsMouse();
            const bool stockAtEnd = c.Stock.Cursor == c.Stock.Text.size() || c.Stock.Cursor == 0;
            const bool ownAtEnd = c.Own.Cursor == c.Own.Text.size() || c.Own.Cursor == 0;
            return mouse && c.Before.Text.size() > WholeLayoutLength && c.Own.Text == c.Stock.Text
                && (std::abs(c.Own.Cursor - c.Stock.Cursor) <= 2
                    || std::abs(c.Own.CaretX - c.Stock.CaretX) <= 1
                    || ((stockAtEnd || ownAtEnd) && HasSeveralGlyphCluster(c.Stock.Text)));
        } },
    { Control::Edit,
        "QLineEdit's caret beyond the end of its text after a redo (paste twice, undo twice, redo: "
        "one character and the caret at 2); TEdit's caret stands at the end",
        [](const Context &c) {
            return c.Stock.Cursor > c.Stock.Text.size() && c.Own.Text == c.Stock.Text
                && c.Own.Cursor == c.Own.Text.size();
        } },
    { Control::Edit,
        "Ctrl with another modifier and Backspace, where the word move selects nothing: QLineEdit "
        "deletes the character after the caret, TEdit nothing",
        [](const Context &c) {
            return c.Now.What == Step::Kind::Key && c.Now.Key == Qt::Key_Backspace
                && (c.Now.Modifiers & Qt::ControlModifier) && c.Own.Text == c.Before.Text
                && c.Stock.Text.size() < c.Before.Text.size() && c.Stock.Cursor == c.Own.Cursor;
        } },
    { Control::Memo,
        "a Shift+click after a double or triple click: QPlainTextEdit ignores it beside a word, and "
        "after other clicks extends it from the old word; the memo extends from the selection as it "
        "is",
        [](const Context &c) {
            return c.Now.What == Step::Kind::Click && (c.Now.Modifiers & Qt::ShiftModifier) && c.WordsClicked
                && c.Own.Text == c.Stock.Text;
        } },
    { Control::Memo,
        "undo after a paragraph break typed into an empty paragraph: QPlainTextEdit keeps a step "
        "before the break on its stack that only sets the paragraph's format, so undo is still "
        "available where the memo has nothing left to undo, and an undo of that step changes "
        "nothing where the memo's takes back the edit before the break; the memo keeps no such step",
        [](const Context &c) {
            const bool undo = IsUndo(c.Now);
            const bool availability = c.Own.Text == c.Stock.Text && c.Own.Cursor == c.Stock.Cursor
                && c.Own.SelectionStart == c.Stock.SelectionStart && c.Stock.UndoAvailable
                && !c.Own.UndoAvailable && c.Own.RedoAvailable == c.Stock.RedoAvailable;
            const bool emptyStep = c.Stock.Text == c.Before.Text;
            return undo && c.EmptyParagraphBroken && (availability || emptyStep);
        } },
    { Control::Memo,
        "the undo of a paste at the start of a paragraph: QPlainTextEdit leaves the caret after the "
        "paragraph's first character, the memo where the paste was",
        [](const Context &c) {
            const bool undo = IsUndo(c.Now);
            const bool paragraphStart = c.Own.Cursor == 0 || c.Own.Text.at(c.Own.Cursor - 1) == u'\n';
            return undo && c.Own.Text == c.Stock.Text && paragraphStart && c.Stock.Cursor > c.Own.Cursor
                && c.Own.SelectionStart < 0 && c.Stock.SelectionStart < 0;
        } },
    { Control::Memo,
        "a line that the text layout makes a little wider than the view, as it may in right-to-left "
        "text: QPlainTextEdit scrolls its view to the side by the excess, although it wraps its text "
        "and has no horizontal scroll bar, and cuts off the line's start; the memo's view stays",
        [](const Context &c) {
            return c.Stock.Sideways != 0 && c.Own.Text == c.Stock.Text && c.Own.Cursor == c.Stock.Cursor
                && c.Own.CaretX - c.Stock.CaretX == c.Stock.Sideways;
        } },
    { Control::Memo,
        "a drag after a double or triple click and other steps: QPlainTextEdit extends it by words "
        "from the old word; the memo selects from the press",
        [](const Context &c) {
            return c.Now.What == Step::Kind::Drag && c.WordsClicked && c.Own.Text == c.Stock.Text;
        } },
    { Control::Memo,
        "a point above the view while a paragraph after the first is at its top: QPlainTextEdit "
        "steps up to the paragraph above by the height of the one it leaves rather than of the one "
        "above, so the point lands in another line than the one drawn there; the memo takes the "
        "line drawn there",
        [](const Context &c) {
            const bool mouse = c.Now.IsMouse();
            const bool above = c.Now.Y < 0 || (c.Now.What == Step::Kind::Drag && c.Now.Y2 < 0);
            const bool laterParagraph
                = c.Before.FirstShown > 0 && c.Before.Text.lastIndexOf(u'\n', c.Before.FirstShown - 1) >= 0;
            return mouse && above && laterParagraph && c.Own.Text == c.Stock.Text;
        } },
    { Control::Memo,
        "a third click soon after a double click and near it, with a click elsewhere between (or a "
        "key that moved the caret): QPlainTextEdit selects the paragraph where the caret was left, "
        "not the one clicked, and in an empty last paragraph nothing; the memo selects the one clicked",
        [](const Context &c) {
            const QString &text = c.Stock.Text;
            const qsizetype end = c.Stock.SelectionStart + c.Stock.Selected.size();
            const qsizetype caretParagraph
                = c.Before.Cursor == 0 ? 0 : c.Before.Text.lastIndexOf(u'\n', c.Before.Cursor - 1) + 1;
            const bool paragraph = c.Stock.SelectionStart == caretParagraph
                && (c.Stock.Selected.endsWith(QChar::ParagraphSeparator) || end == text.size());
            const bool emptyLast = c.Stock.SelectionStart < 0 && caretParagraph == text.size()
                && c.Stock.Cursor == caretParagraph;
            return c.Now.What == Step::Kind::Click && c.WordsClicked && c.Own.Text == text
                && (paragraph || emptyLast) && c.Own.SelectionStart != c.Stock.SelectionStart;
        } },
    { Control::Memo,
        "an edit that makes a line taller or shorter without changing the count of lines, as a "
        "character from a taller font does: QPlainTextEdit keeps the scroll range it had, so it "
        "stops short of the end or scrolls past it; the memo scrolls to where the end fills the view",
        [](const Context &c) {
            return c.Stock.ScrollLimitStale && OnlyViewDiffers(c);
        } },
    { Control::Memo,
        "a wheel turned over a paragraph joined by an edit and not laid out since: QPlainTextEdit "
        "scrolls by its line numbers, which still count the paragraph with the lines of its first "
        "part, so it moves by more or fewer lines than it should; the memo moves by the lines shown",
        [](const Context &c) {
            return c.Now.What == Step::Kind::Wheel && c.StockBefore.CountedLines != c.Stock.CountedLines
                && OnlyViewDiffers(c);
        } },
    { Control::Memo,
        "an edit that puts back the very text it takes out over several paragraphs, as a paste of "
        "the primary selection over itself: QPlainTextEdit counts the paragraphs it has not laid out "
        "again as a line each, so that its view's top, a line number, comes to stand past where the "
        "end fills the view; the memo shows the lines from which the end fills it",
        [](const Context &c) {
            return c.Stock.Text == c.StockBefore.Text && c.Stock.CountedLines != c.StockBefore.CountedLines
                && c.Stock.FirstShown > c.Own.FirstShown && OnlyViewDiffers(c);
        } },
    { Control::Memo,
        "Ctrl+K (on X11) just before the last character of a right-to-left paragraph: QPlainTextEdit "
        "takes one step visually right, which there is backwards, and deletes the character before "
        "the caret, or nothing at the paragraph's start; the memo deletes to the paragraph's end",
        [](const Context &c) {
            const QString &before = c.Before.Text;
            const qsizetype at = c.Before.Cursor;
            const bool ctrlK = c.Now.IsKey(Qt::Key_K) && c.Now.Modifiers == Qt::ControlModifier;
            if (!ctrlK || c.Before.SelectionStart >= 0 || at >= before.size()
                || (at + 1 < before.size() && before.at(at + 1) != u'\n'))
                return false;
            const qsizetype start = at == 0 ? 0 : before.lastIndexOf(u'\n', at - 1) + 1;
            return QStringView(before).sliced(start, at + 1 - start).isRightToLeft()
                && c.Own.Text == QString(before).remove(at, 1) && c.Stock.Text != c.Own.Text;
        } },
};

} // namespace

const char *DeliberatelyDifferent(Control target, const Context &context)
{
    for (const DeliberateDifference &deliberate : Deliberate) {
        if (deliberate.Target == target && deliberate.Explains(context))
            return deliberate.Why;
    }
    return nullptr;
}

} // namespace Stock

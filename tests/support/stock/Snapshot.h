#pragma once

// What the run loop compares after each step, and what a deliberate difference is judged by;
// the list of the deliberate differences is Deliberate.cpp's.

#include "Comparison.h"
#include "TestSupport.h"

namespace Stock {

// Up to this length TEdit lays out the whole text, and the caret stands where QLineEdit's
// does to the pixel; beyond it the laid-out window's glyphs may sit a fraction of a pixel away.
constexpr int WholeLayoutLength = 2048;

struct Snapshot
{
    QString Text;
    int Cursor = 0;
    QString Selected;
    int SelectionStart = 0;
    bool UndoAvailable = false;
    bool RedoAvailable = false;
    Clipboards Clips;
    int CaretX = 0;
    int FirstShown = 0; // the memo: the text position at the view's top left corner
    int Sideways = 0; // QPlainTextEdit: how far its view is scrolled to the side
    int CountedLines = 0; // QPlainTextEdit: the lines its scroll bar counts
    bool ScrollLimitStale = false; // QPlainTextEdit: its scroll bar's range is not its text's now
};

// What a deliberate difference is judged by: the step, the snapshots before and after it, and
// what came before in the case.
struct Context
{
    const Step &Now;
    const Snapshot &Before; // the control's, before the step
    const Snapshot &StockBefore;
    const Snapshot &Stock;
    const Snapshot &Own;
    bool WordsClicked; // a double or triple click came before in the case
    bool EmptyParagraphBroken; // Return was pressed in an empty paragraph before
};

// Why the control deliberately differs from its stock widget here, or null.
const char *DeliberatelyDifferent(Control target, const Context &context);

} // namespace Stock

/*
 * Runs a one-line text box that behaves as QLineEdit does. Line holds the text, caret and
 * selection, and Window holds the layout that turns points into positions and draws the result.
 * Events from keys, mouse, drops, input methods and assistive tools become calls on Line, and the
 * edits and caret moves then pass through FinishChange, which brings layout, caret, repaint and
 * accessibility up to date. Handlers that ask the layout for a position call Window.EnsureLayout
 * first. Moves, selections and undo also commit any preedit text before they touch the model.
 */
#include "TEdit.h"

#include "TextEditingRules.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QInputMethod>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>

#include <algorithm>
#include <limits>

namespace {

// Texts handed to assistive tools and input methods in change events and around the caret.
constexpr int NeighbourhoodSize = 1024;

} // namespace

TEdit::TEdit(QWidget *parent, int left, int top, int width, int height, QStringView text)
    : QWidget(parent)
    , Line(text.toString(), *this)
    , Window(*this, Line)
{
    // What QLineEdit sets up for itself.
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute Qt sends the widget no input method events, so composed text would
    // never arrive.
    setAttribute(Qt::WA_InputMethodEnabled);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    setBackgroundRole(QPalette::Base);
    // Lets Qt merge several waiting key events into one, so the text that keyPressEvent inserts
    // may hold more than one character.
    setAttribute(Qt::WA_KeyCompression);
    // Moves are reported with no button held as well, which is why mouseMoveEvent tests the
    // buttons first.
    setMouseTracking(true);
    setAcceptDrops(true);
    setCursor(Qt::IBeamCursor);
    setGeometry(left, top, width, height);
    TextAccessible::Register();
}

// ---- The widget's text and selection, through the model

void TEdit::setText(const QString &text)
{
    Window.EnsureLayout();
    Window.RememberScreenPosition(0);
    // Kept before the model changes, as the remove event below has to report the text that is
    // gone.
    const QString old = Line.Text();
    Line.SetText(text);
    Window.UpdateDirection();
    Window.PlaceAfresh();
    // A new text is told as the whole old text removed and the whole new one inserted, each left
    // out when empty: going from "abc" to "" sends the removal alone.
    if (QAccessible::isActive()) {
        if (!old.isEmpty()) {
            QAccessibleTextRemoveEvent event(this, 0, TextEditingRules::Excerpt(old, 0, int(old.size())));
            QAccessible::updateAccessibility(&event);
        }
        if (!Line.Text().isEmpty()) {
            QAccessibleTextInsertEvent event(
                this, 0, TextEditingRules::Excerpt(Line.Text(), 0, int(Line.Text().size())));
            event.setCursorPosition(Line.Cursor());
            QAccessible::updateAccessibility(&event);
        }
    }
    FinishChange();
}

// Text replaces the selection if there is one, otherwise it goes in at the caret. The drop and
// assistive tool paths first place the caret or selection and then rely on this.
void TEdit::insert(const QString &text)
{
    Window.EnsureLayout();
    Line.RemoveSelectedText();
    Line.Insert(text);
    FinishChange();
}

void TEdit::selectAll()
{
    Window.EnsureLayout();
    CommitPreedit();
    Line.SelectAll();
    FinishChange();
}

void TEdit::deselect()
{
    Window.EnsureLayout();
    Line.Deselect();
    FinishChange();
}

void TEdit::setSelection(int start, int length)
{
    Window.EnsureLayout();
    CommitPreedit();
    // When SetSelection returns false there is no repaint and no accessibility event from here.
    if (Line.SetSelection(start, length))
        FinishChange();
}

void TEdit::setCursorPosition(int position)
{
    // A position past the end is ignored while a negative one goes to the start: in a text of 5
    // characters, 9 does nothing, -2 moves to 0 and 5 is the end.
    Window.EnsureLayout();
    if (position <= Line.Text().size())
        MoveCursor(std::max(0, position), false);
}

void TEdit::undo()
{
    Window.EnsureLayout();
    // The preedit text is settled first, so that the step back starts from a text with nothing
    // still being composed.
    CommitPreedit();
    Line.Undo();
    FinishChange();
}

void TEdit::redo()
{
    Window.EnsureLayout();
    CommitPreedit();
    Line.Redo();
    FinishChange();
}

void TEdit::cut()
{
    // Copying has to come first, as the deletion takes the selection away. With nothing selected
    // both calls do nothing and the clipboard keeps its content.
    copy();
    DeleteSelected();
}

void TEdit::copy() const
{
    CopyTo(QClipboard::Clipboard);
}

void TEdit::paste()
{
    Paste(QClipboard::Clipboard);
}

void TEdit::CopyTo(QClipboard::Mode mode) const
{
    const QString text = selectedText();
    // An empty selection must not wipe what the clipboard or the primary selection already holds.
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text, mode);
}

void TEdit::Paste(QClipboard::Mode mode)
{
    Window.EnsureLayout();
    const QString clip = QGuiApplication::clipboard()->text(mode);
    // An empty clipboard still removes a selection, since pasting nothing over it replaces it with
    // nothing.
    if (!clip.isEmpty() || hasSelectedText()) {
        // Separate on both sides sets the paste apart from the edits before and after it; the
        // removal and the insertion lie between the same two calls.
        Line.Separate();
        Line.RemoveSelectedText();
        Line.Insert(clip);
        Line.Separate();
        FinishChange();
    }
}

void TEdit::DeleteSelected()
{
    Window.EnsureLayout();
    // Stops before Separate and FinishChange, so that a call with nothing selected leaves no trace
    // in the model and sends no event.
    if (!hasSelectedText())
        return;
    Line.RemoveSelectedText();
    Line.Separate();
    FinishChange();
}

// ---- The widget's edits: the model changes, then the widget follows

void TEdit::MoveCursor(int position, bool mark)
{
    // Any preedit text is committed before the move, or it would travel with the caret. A caller's
    // position is worked out before this commit.
    CommitPreedit();
    Line.MoveCursor(position, mark);
    FinishChange();
}

// Only the sign of steps counts: a positive value moves one cursor position on, zero or less moves
// one back, whatever the size.
void TEdit::CursorForward(bool mark, int steps)
{
    MoveCursor(
        steps > 0 ? Window.NextCursorPosition(Line.Cursor()) : Window.PreviousCursorPosition(Line.Cursor()),
        mark);
}

void TEdit::Backspace()
{
    Line.Backspace();
    FinishChange();
}

// Takes the selection, or the cluster after the caret when nothing is selected. Callers that mean
// to delete only a selection must therefore test for one first.
void TEdit::Delete()
{
    // The cluster after the caret ends where the laid-out window says; it is laid out only for
    // that, as a layout may move the window.
    Line.Delete(hasSelectedText() ? Line.Cursor() : Window.NextCursorPosition(Line.Cursor()));
    FinishChange();
}

void TEdit::Inserting(int position, const QString &text)
{
    if (QAccessible::isActive()) {
        QAccessibleTextInsertEvent event(
            this, position, TextEditingRules::Excerpt(text, 0, int(text.size())));
        QAccessible::updateAccessibility(&event);
    }
}

// Reads the text to be reported out of Line, so it must be called while that text is still there,
// before the removal itself.
void TEdit::Removing(int position, int length)
{
    if (QAccessible::isActive()) {
        QAccessibleTextRemoveEvent event(
            this, position, TextEditingRules::Excerpt(Line.Text(), position, length));
        QAccessible::updateAccessibility(&event);
    }
}

// The common end of a change. The window learns of the change first, since the caret's visibility,
// the input method and assistive tools are then answered from the new state. One accessibility
// event goes out per call, for the selection or for the caret, even if neither moved.
void TEdit::FinishChange()
{
    Window.Changed();
    Q_ASSERT(Line.Cursor() >= 0 && Line.Cursor() <= Line.Text().size());
    UpdateCursorVisible();
    update();
    // An input method's window follows the caret.
    updateMicroFocus();
    if (QAccessible::isActive()) {
        if (hasSelectedText()) {
            QAccessibleTextSelectionEvent event(this, Line.SelectionStart(), Line.SelectionEnd());
            // The caret may be at either end of the selection, so the range alone would not tell
            // where it is.
            event.setCursorPosition(Line.Cursor());
            QAccessible::updateAccessibility(&event);
        } else {
            QAccessibleTextCursorEvent event(this, Line.Cursor());
            QAccessible::updateAccessibility(&event);
        }
    }
}

void TEdit::CommitPreedit()
{
    // The layout is dropped only when there was preedit text to commit; otherwise it still fits.
    if (Line.CommitPreedit())
        Window.Invalidate();
}

// ---- Words

void TEdit::SelectWordAt(int position)
{
    // Looking back from one past the position finds the word that begins exactly there; from the
    // position itself the search would go to the word before. The minimum keeps a click at the end
    // inside the text.
    const int next = std::min(position + 1, int(Line.Text().size()));
    const int start = Line.PreviousWordPosition(next);
    // This move drops the anchor at the word's start, and the marked move at the end stretches the
    // selection from it.
    MoveCursor(start, false);
    int end = Line.NextWordPosition(start);
    // Trims the spaces that a word move passes over. In "one two" with position 0, an end of 4 is
    // cut to 3, leaving "one". Stopping at position keeps the index valid in an empty text, where
    // end is 0, and ends the trimming at the click when it fell among spaces.
    while (end > position && Line.Text().at(end - 1).isSpace())
        --end;
    MoveCursor(end, true);
}

// ---- Painting

void TEdit::paintEvent(QPaintEvent * /*event*/)
{
    Window.EnsureLayout();
    QPainter painter(this);
    const QStyleOptionFrame panel = Window.FrameOption();
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    // Text wider than the box is cut at the contents rectangle instead of being drawn over the
    // frame.
    painter.setClipRect(contents);
    Window.Draw(painter, contents, CursorVisible && BlinkOn && !Line.HidesCursor());
}

void TEdit::SetBlinking(bool on)
{
    BlinkTimer.stop();
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    // The flash time covers one showing and one hiding, so the timer runs at half of it: 1000
    // gives a toggle every 500 ms. Below 2 the half would be 0, so no timer starts and the caret
    // stays lit.
    if (on && flashTime >= 2)
        BlinkTimer.start(flashTime / 2, this);
    // Each call begins with the caret lit, which keeps it visible while keys are being pressed.
    BlinkOn = true;
    update(cursorRect());
}

void TEdit::UpdateCursorVisible()
{
    const QStyleOptionFrame option = Window.FrameOption();
    // A selection hides the caret unless the style asks for both. CursorVisible tells whether
    // there is a caret to show at all, while BlinkOn is only its current phase.
    const bool visible = hasFocus()
        && (!hasSelectedText() || style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, &option, this));
    if (visible != CursorVisible) {
        CursorVisible = visible;
        update();
    }
}

void TEdit::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == BlinkTimer.timerId()) {
        BlinkOn = !BlinkOn;
        update(cursorRect());
    } else if (event->timerId() == TripleClickTimer.timerId()) {
        // The timer would go on firing, so it is stopped at its first tick; while it is active, a
        // press nearby counts as the third click.
        TripleClickTimer.stop();
    } else {
        QWidget::timerEvent(event);
    }
}

void TEdit::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        Window.PlaceAfresh();
        Window.Invalidate();
        update();
    }
    QWidget::changeEvent(event);
}

// ---- Keys, as QLineEdit reads them

void TEdit::keyPressEvent(QKeyEvent *event)
{
    Window.EnsureLayout();
    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) {
        // Composed text is committed before Enter is passed on, so that whatever the parent does
        // with the key sees the full text. The event is left ignored for that reason.
        QGuiApplication::inputMethod()->commit();
        event->ignore();
        return;
    }
    // The X11 keyboard scheme, whose Ctrl+Shift+Insert pastes the primary selection, is the one
    // that binds a key to deleting the whole line.
    const bool x11Scheme = !QKeySequence::keyBindings(QKeySequence::DeleteCompleteLine).isEmpty();
    // The next-character keys go by direction on the screen, so in right-to-left text they step
    // back through the string.
    const int forward = Window.RightToLeft() ? -1 : 1;
    const int size = int(Line.Text().size());
    bool unknown = false;
    if (event == QKeySequence::Undo) {
        undo();
    } else if (event == QKeySequence::Redo) {
        redo();
    } else if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if (event == QKeySequence::Copy) {
        copy();
    } else if (event == QKeySequence::Paste) {
        const bool selection = x11Scheme && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
            && event->key() == Qt::Key_Insert;
        Paste(selection ? QClipboard::Selection : QClipboard::Clipboard);
    } else if (event == QKeySequence::Cut) {
        if (hasSelectedText()) {
            copy();
            Delete();
        }
    } else if (event == QKeySequence::DeleteEndOfLine) {
        // The length is the whole text's, not the rest of it: with the caret at 3 of 10 this asks
        // for 10 characters from 3, and SetSelection has to stop at the end.
        setSelection(Line.Cursor(), size);
        copy();
        Delete();
    } else if (event == QKeySequence::MoveToStartOfLine || event == QKeySequence::MoveToStartOfBlock) {
        MoveCursor(0, false);
    } else if (event == QKeySequence::MoveToEndOfLine || event == QKeySequence::MoveToEndOfBlock) {
        MoveCursor(size, false);
    } else if (event == QKeySequence::SelectStartOfLine || event == QKeySequence::SelectStartOfBlock) {
        MoveCursor(0, true);
    } else if (event == QKeySequence::SelectEndOfLine || event == QKeySequence::SelectEndOfBlock) {
        MoveCursor(size, true);
    } else if (event == QKeySequence::MoveToNextChar) {
        // Under the X11 scheme a plain move with a selection collapses it to its edge; under the
        // others the caret steps on from where it stands.
        if (hasSelectedText() && x11Scheme)
            MoveCursor(Line.SelectionEnd(), false);
        else
            CursorForward(false, forward);
    } else if (event == QKeySequence::SelectNextChar) {
        CursorForward(true, forward);
    } else if (event == QKeySequence::MoveToPreviousChar) {
        if (hasSelectedText() && x11Scheme)
            MoveCursor(Line.SelectionStart(), false);
        else
            CursorForward(false, -forward);
    } else if (event == QKeySequence::SelectPreviousChar) {
        CursorForward(true, -forward);
    } else if (event == QKeySequence::MoveToNextWord) {
        MoveCursor(Window.RightToLeft() ? Line.PreviousWordPosition(Line.Cursor())
                                        : Line.NextWordPosition(Line.Cursor()),
            false);
    } else if (event == QKeySequence::MoveToPreviousWord) {
        MoveCursor(Window.RightToLeft() ? Line.NextWordPosition(Line.Cursor())
                                        : Line.PreviousWordPosition(Line.Cursor()),
            false);
    } else if (event == QKeySequence::SelectNextWord) {
        MoveCursor(Window.RightToLeft() ? Line.PreviousWordPosition(Line.Cursor())
                                        : Line.NextWordPosition(Line.Cursor()),
            true);
    } else if (event == QKeySequence::SelectPreviousWord) {
        MoveCursor(Window.RightToLeft() ? Line.NextWordPosition(Line.Cursor())
                                        : Line.PreviousWordPosition(Line.Cursor()),
            true);
    } else if (event == QKeySequence::Delete) {
        Delete();
    } else if (event == QKeySequence::DeleteEndOfWord) {
        MoveCursor(Line.NextWordPosition(Line.Cursor()), true);
        Delete();
    } else if (event == QKeySequence::DeleteStartOfWord) {
        // A word move that selects nothing (at the start, or back to the anchor of a selection)
        // deletes nothing: Delete() would take the character after the caret.
        MoveCursor(Line.PreviousWordPosition(Line.Cursor()), true);
        if (hasSelectedText())
            Delete();
    } else if (event == QKeySequence::DeleteCompleteLine) {
        // Selecting first lets copy put the line on the clipboard before Delete takes it away.
        setSelection(0, size);
        copy();
        Delete();
    } else if (event->modifiers() & Qt::ControlModifier) {
        // Reached only by Ctrl combinations that no standard key sequence above has claimed.
        if (event->key() == Qt::Key_Backspace) {
            // Ctrl with other modifiers: as Ctrl+Backspace. QLineEdit deletes the character
            // after the caret here when there is no word before it.
            MoveCursor(Line.PreviousWordPosition(Line.Cursor()), true);
            if (hasSelectedText())
                Delete();
        } else if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
            // QLineEdit's keys for its completer: taken, with nothing to complete.
        } else {
            unknown = true;
        }
    } else if (event->key() == Qt::Key_Backspace) {
        Backspace();
    } else {
        unknown = true;
    }

    if (!unknown) {
        // Every key that leaves a selection offers it as the primary selection, as QLineEdit
        // does; typed text replaces the selection and leaves none.
        if (QGuiApplication::clipboard()->supportsSelection())
            CopyTo(QClipboard::Selection);
    } else {
        // A key that is not typing is left to the parent widget, and the caret's blinking is not
        // restarted for it.
        if (!TextEditingRules::IsTyping(*event, TextEditingRules::Control::Line)) {
            event->ignore();
            return;
        }
        const QString text = event->text();
        insert(text);
    }
    event->accept();
    // Restarts the blinking from its lit phase after a key was handled.
    SetBlinking(hasFocus());
}

// ---- Mouse

void TEdit::mousePressEvent(QMouseEvent *event)
{
    const QPoint position = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        event->ignore();
        return;
    }
    // A press soon after a double click and close to it is the third click and selects everything.
    // It returns before the caret move below, which would clear that selection.
    if (TripleClickTimer.isActive()
        && (position - TripleClickPos).manhattanLength() < QApplication::startDragDistance()) {
        selectAll();
        return;
    }
    Window.EnsureLayout();
    // Buttons other than the right one get here too, so a middle press places the caret where its
    // release will paste. Shift extends the selection instead of starting anew.
    MoveCursor(Window.XToPos(position.x()), event->modifiers() & Qt::ShiftModifier);
    PressY = position.y();
}

void TEdit::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    Window.EnsureLayout();
    const QPoint position = event->position().toPoint();
    const int threshold = QGuiApplication::styleHints()->mouseQuickSelectionThreshold();
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    // Dragging well below or above the press selects to the end or the start of the line. With
    // PressY 10 and a threshold of 5, y 16 selects to the end and y 4 to the start, while 5 to 15
    // follow x. Right-to-left layout swaps the two ends, and a threshold of 0 turns this off.
    if (threshold > 0 && position.y() > PressY + threshold)
        MoveCursor(rightToLeft ? 0 : int(Line.Text().size()), true);
    else if (threshold > 0 && position.y() + threshold < PressY)
        MoveCursor(rightToLeft ? int(Line.Text().size()) : 0, true);
    else
        MoveCursor(Window.XToPos(position.x()), true);
}

void TEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (!QGuiApplication::clipboard()->supportsSelection())
        return;
    if (event->button() == Qt::LeftButton) {
        CopyTo(QClipboard::Selection);
    } else if (event->button() == Qt::MiddleButton) {
        // Paste replaces a selection, so it is cleared first; the text then goes in at the caret
        // without removing anything.
        deselect();
        Paste(QClipboard::Selection);
    }
}

void TEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    Window.EnsureLayout();
    CommitPreedit();
    SelectWordAt(Window.XToPos(event->position().toPoint().x()));
    // Arms the test for a third click in mousePressEvent, together with the place it must be near.
    TripleClickTimer.start(QApplication::doubleClickInterval(), this);
    TripleClickPos = event->position().toPoint();
}

// ---- Text dropped from elsewhere goes in where it is dropped

void TEdit::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void TEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (!event->mimeData()->hasText())
        return;
    event->acceptProposedAction();
    Window.EnsureLayout();
    // The caret follows the pointer during the drag to show where the text would go; this also
    // clears the selection.
    MoveCursor(Window.XToPos(event->position().toPoint().x()), false);
}

void TEdit::dropEvent(QDropEvent *event)
{
    const QString text = event->mimeData()->text();
    // Only a null text is refused; an empty one is accepted and inserts nothing.
    if (text.isNull()) {
        event->ignore();
        return;
    }
    Window.EnsureLayout();
    // The unmarked move must come before insert: it sets the place and clears the selection, which
    // insert would otherwise remove.
    MoveCursor(Window.XToPos(event->position().toPoint().x()), false);
    event->acceptProposedAction();
    insert(text);
}

// ---- Focus

void TEdit::focusInEvent(QFocusEvent *event)
{
    // Focus gained by Tab, for example, selects the whole text. A mouse press sets its own caret
    // and a closing popup gives back the old state, so neither selects. Activating the window
    // selects only if the box has never had focus, as Entered records.
    const Qt::FocusReason reason = event->reason();
    SetBlinking(true);
    UpdateCursorVisible();
    update();
    // A window that comes back to the front keeps the selection it had.
    if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason
        && (reason != Qt::ActiveWindowFocusReason || !Entered))
        selectAll();
    Entered = true;
}

void TEdit::focusOutEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    // The selection outlives a switch of windows and a popup; the context menu needs it for its
    // own cut and copy.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        deselect();
    SetBlinking(false);
    UpdateCursorVisible();
    update();
}

bool TEdit::event(QEvent *event)
{
    if (event->type() == QEvent::KeyRelease && hasFocus())
        SetBlinking(true);
    if (event->type() == QEvent::ShortcutOverride)
        OverrideShortcut(static_cast<QKeyEvent *>(event));
    return QWidget::event(event);
}

// The keys that the box keeps for itself rather than let a shortcut of the window have them,
// as QLineEdit keeps them.
void TEdit::OverrideShortcut(QKeyEvent *event)
{
    // Accepting the override makes Qt deliver the key to the box as a key press instead of
    // triggering the shortcut.
    if (TextEditingRules::KeepsFromShortcuts(*event, TextEditingRules::Control::Line))
        event->accept();
}

// ---- What assistive tools read, as QLineEdit gives it

int TEdit::PositionAt(QPoint point) const
{
    // Points outside the box give -1; inside it only x matters, as there is one line.
    if (!rect().contains(point))
        return -1;
    return Window.XToPos(point.x());
}

qsizetype TEdit::ReaderAnchor() const
{
    return Line.Anchor();
}

void TEdit::ReaderSelect(qsizetype start, qsizetype end)
{
    setSelection(int(start), int(end - start));
}

void TEdit::ReaderSetCaret(qsizetype position)
{
    setCursorPosition(int(position));
}

void TEdit::ReaderReplace(qsizetype from, qsizetype to, const QString &text)
{
    // An empty range only places the caret, which also clears an older selection that insert would
    // remove. Otherwise the range is selected and insert replaces it: 2 to 5 with "x" puts one
    // character in place of three.
    if (from == to)
        setCursorPosition(int(from));
    else
        setSelection(int(from), int(to - from));
    insert(text);
}

// The box has one line and one paragraph, its whole text; words are Unicode's.
std::optional<std::pair<qsizetype, qsizetype>> TEdit::ReaderBoundary(
    qsizetype offset, QAccessible::TextBoundaryType type) const
{
    Q_UNUSED(offset);
    Q_UNUSED(type);
    return std::nullopt;
}

// ---- Context menu, with QLineEdit's own texts and their translations

QMenu *TEdit::createStandardContextMenu()
{
    const bool whole = Line.SelectionStart() == 0 && Line.SelectionEnd() == Line.Text().size();
    // The entries carry no names, so their order alone tells EditMenu which is which: undo, redo,
    // cut, copy, paste, delete, select all. The enabled flags are taken once, when the menu is
    // built.
    return TextEditingRules::EditMenu(this, "QLineEdit",
        { { isUndoAvailable(),
              [this] {
                  undo();
              } },
            { isRedoAvailable(),
                [this] {
                    redo();
                } },
            { hasSelectedText(),
                [this] {
                    cut();
                } },
            { hasSelectedText(),
                [this] {
                    copy();
                } },
            { !QGuiApplication::clipboard()->text().isEmpty(),
                [this] {
                    paste();
                } },
            { !Line.Text().isEmpty() && hasSelectedText(),
                [this] {
                    DeleteSelected();
                } },
            { !Line.Text().isEmpty() && !whole, [this] {
                 selectAll();
             } } });
}

void TEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    // popup returns while the menu is still open, so the menu must delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// ---- Input methods: pre-edit text drawn at the caret, commit strings inserted

void TEdit::inputMethodEvent(QInputMethodEvent *event)
{
    Window.EnsureLayout();
    // The preedit text is not committed first, unlike in the other edits, because the event itself
    // may replace it or end it.
    Line.ProcessInputMethodEvent(*event);
    FinishChange();
}

QVariant TEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Input methods see the neighbourhood of the caret, not the whole text.
    const int from = Window.ClusterEdge(std::max(0, Line.Cursor() - NeighbourhoodSize), false);
    // With the caret at 5000 in a text of 10000, the part given runs from about 3976 to 6024; the
    // ends are put on cluster edges so that no character is cut in two.
    const int to
        = Window.ClusterEdge(std::min(int(Line.Text().size()), Line.Cursor() + NeighbourhoodSize), true);
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled();
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle:
        return cursorRect();
    case Qt::ImFont:
        return font();
    case Qt::ImAbsolutePosition:
        return Line.Cursor();
    case Qt::ImCursorPosition:
        // Counted from the start of the surrounding text, so it must use the same from as that
        // text; the absolute position above counts from the start of the whole text.
        return Line.Cursor() - from;
    case Qt::ImSurroundingText:
        return Line.Text().mid(from, to - from);
    case Qt::ImCurrentSelection:
        return selectedText();
    case Qt::ImMaximumTextLength:
        return std::numeric_limits<int>::max();
    case Qt::ImAnchorPosition:
        // An anchor outside the neighbourhood is moved to its nearer edge, so the position stays
        // within the surrounding text: with from at 3976, an anchor at 0 is reported as 0 and one
        // at 4000 as 24.
        return std::clamp(Line.Anchor(), from, to) - from;
    case Qt::ImReadOnly:
        return false;
    case Qt::ImTextBeforeCursor:
        return Line.Text().mid(from, Line.Cursor() - from);
    case Qt::ImTextAfterCursor:
        return Line.Text().mid(Line.Cursor(), to - Line.Cursor());
    default:
        return QWidget::inputMethodQuery(query);
    }
}

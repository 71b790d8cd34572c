#include "TMemo.h"
#include "TextEditingRules.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDrag>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QStyleHints>
#include <QTextLayout>
#include <QWheelEvent>

#include <algorithm>

using namespace Qt::StringLiterals;

// ---- Keys -------------------------------------------------------------------------------------

void TMemo::keyPressEvent(QKeyEvent *event)
{
    HandleKey(event);
    // A key the memo takes shows the caret, with the focus or without, until the focus leaves.
    if (event->isAccepted()) {
        CaretShown = true;
        viewport()->update();
    }
}

void TMemo::HandleKey(QKeyEvent *event)
{
    struct MoveKey
    {
        QKeySequence::StandardKey Key;
        Move Operation;
        bool Select;
    };

    static const MoveKey moves[] = {
        { QKeySequence::MoveToNextChar, Move::NextCharacter, false },
        { QKeySequence::MoveToPreviousChar, Move::PreviousCharacter, false },
        { QKeySequence::SelectNextChar, Move::NextCharacter, true },
        { QKeySequence::SelectPreviousChar, Move::PreviousCharacter, true },
        { QKeySequence::MoveToNextWord, Move::NextWord, false },
        { QKeySequence::MoveToPreviousWord, Move::PreviousWord, false },
        { QKeySequence::SelectNextWord, Move::NextWord, true },
        { QKeySequence::SelectPreviousWord, Move::PreviousWord, true },
        { QKeySequence::MoveToNextLine, Move::Down, false },
        { QKeySequence::MoveToPreviousLine, Move::Up, false },
        { QKeySequence::SelectNextLine, Move::Down, true },
        { QKeySequence::SelectPreviousLine, Move::Up, true },
        { QKeySequence::MoveToStartOfLine, Move::StartOfLine, false },
        { QKeySequence::MoveToEndOfLine, Move::EndOfLine, false },
        { QKeySequence::SelectStartOfLine, Move::StartOfLine, true },
        { QKeySequence::SelectEndOfLine, Move::EndOfLine, true },
        { QKeySequence::MoveToStartOfBlock, Move::StartOfBlock, false },
        { QKeySequence::MoveToEndOfBlock, Move::EndOfBlock, false },
        { QKeySequence::SelectStartOfBlock, Move::StartOfBlock, true },
        { QKeySequence::SelectEndOfBlock, Move::EndOfBlock, true },
        { QKeySequence::MoveToStartOfDocument, Move::Start, false },
        { QKeySequence::MoveToEndOfDocument, Move::End, false },
        { QKeySequence::SelectStartOfDocument, Move::Start, true },
        { QKeySequence::SelectEndOfDocument, Move::End, true },
    };

    if (event->matches(QKeySequence::MoveToNextPage) || event->matches(QKeySequence::SelectNextPage)
        || event->matches(QKeySequence::MoveToPreviousPage)
        || event->matches(QKeySequence::SelectPreviousPage)) {
        const bool down
            = event->matches(QKeySequence::MoveToNextPage) || event->matches(QKeySequence::SelectNextPage);
        PageUpDown(down,
            event->matches(QKeySequence::SelectNextPage) || event->matches(QKeySequence::SelectPreviousPage));
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        Copy();
        return;
    }
    for (const MoveKey &move : moves) {
        if (!event->matches(move.Key))
            continue;
        Move operation = move.Operation;
        const Block block = Layout.BlockAt(Position);
        if (QStringView(Text).sliced(block.Start, block.Length).isRightToLeft()) {
            // Left and right keep their look: in right-to-left text they step the other way.
            if (operation == Move::NextCharacter)
                operation = Move::PreviousCharacter;
            else if (operation == Move::PreviousCharacter)
                operation = Move::NextCharacter;
            else if (operation == Move::NextWord)
                operation = Move::PreviousWord;
            else if (operation == Move::PreviousWord)
                operation = Move::NextWord;
        }
        qsizetype position = Position;
        if (!move.Select && HasSelection()
            && (operation == Move::NextCharacter || operation == Move::PreviousCharacter)) {
            position = operation == Move::NextCharacter ? SelectionEnd() : SelectionStart();
            MoveCaret(position, false);
            return;
        }
        const bool vertical = operation == Move::Up || operation == Move::Down;
        const qreal x = vertical ? (VerticalX >= 0 ? VerticalX : Layout.CaretX(Position)) : -1;
        if (vertical)
            VerticalX = x;
        if (vertical && move.Select) {
            // Selecting up from the first line goes to the start, down from the last to the end.
            const QTextLayout &layout = Layout.LayoutOf(block);
            const int line = layout.lineForTextPosition(int(Position - block.Start)).lineNumber();
            Block other = block;
            if (operation == Move::Up && line == 0 && !Layout.Previous(other))
                operation = Move::Start;
            else if (operation == Move::Down && line == layout.lineCount() - 1 && !Layout.Next(other))
                operation = Move::End;
        }
        // A move that cannot be made still shows the caret. Up and down at the first or last
        // line leave the selection as it is; any other move ends it, as in Qt's widget. Every
        // move key offers a selection left as the primary selection again.
        const qsizetype anchorBefore = Anchor;
        const qsizetype positionBefore = Position;
        if (!Layout.MoveCursor(position, operation, x) && vertical)
            Layout.EnsureVisible(Position);
        else
            MoveCaret(position, move.Select);
        if (Anchor == anchorBefore && Position == positionBefore && HasSelection()
            && QGuiApplication::clipboard()->supportsSelection())
            QGuiApplication::clipboard()->setMimeData(SelectionMimeData(), QClipboard::Selection);
        // Up or down keep the caret's x; made a move to the start or the end, they take it
        // afresh, as in Qt's widget.
        if (operation == Move::Up || operation == Move::Down)
            VerticalX = x;
        return;
    }

    // Delete and Backspace take the caret's x afresh for the next move up or down, also where
    // they delete nothing, as in Qt's widget.
    if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)) {
        VerticalX = -1;
        if (HasSelection()) {
            DeleteSelection();
        } else if (Position > 0) {
            qsizetype from = Position - 1;
            if (from > 0 && Text[from].isLowSurrogate() && Text[from - 1].isHighSurrogate())
                --from;
            Replace(from, Position, QString(), EditKind::Deleted);
        }
        Layout.EnsureVisible(Position);
        return;
    }
    if (event->matches(QKeySequence::InsertParagraphSeparator)
        || event->matches(QKeySequence::InsertLineSeparator)) {
        const bool emptyParagraph = (Position == 0 || Text[Position - 1] == u'\n')
            && (Position == Text.size() || Text[Position] == u'\n');
        Replace(SelectionStart(), SelectionEnd(), u"\n"_s,
            emptyParagraph ? EditKind::BreakInEmptyParagraph : EditKind::Grouped);
        return;
    }
    if (event->matches(QKeySequence::Undo)) {
        Undo();
    } else if (event->matches(QKeySequence::Redo)) {
        Redo();
    } else if (event->matches(QKeySequence::Cut)) {
        Cut();
    } else if (event->matches(QKeySequence::Paste)) {
        // Ctrl+Shift+Insert pastes the primary selection where there is one, as in Qt's widget.
        const bool primary = QGuiApplication::clipboard()->supportsSelection()
            && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
            && event->key() == Qt::Key_Insert;
        Paste(primary ? QClipboard::Selection : QClipboard::Clipboard);
    } else if (event->matches(QKeySequence::Delete)) {
        VerticalX = -1;
        if (HasSelection()) {
            DeleteSelection();
        } else if (Position < Text.size()) {
            qsizetype to = Position;
            Layout.MoveCursor(to, Move::NextCharacter);
            Replace(Position, to, QString(), EditKind::Deleted);
        }
    } else if (event->matches(QKeySequence::DeleteEndOfWord)
        || event->matches(QKeySequence::DeleteStartOfWord)) {
        if (!HasSelection()) {
            qsizetype to = Position;
            Layout.MoveCursor(
                to, event->matches(QKeySequence::DeleteEndOfWord) ? Move::NextWord : Move::PreviousWord);
            Anchor = to;
        }
        DeleteSelection();
    } else if (event->matches(QKeySequence::DeleteEndOfLine)) {
        // From the anchor to the paragraph's end, as in Qt's widget: a selection goes with it,
        // and at the end nothing is left to delete, as the line end stays.
        qsizetype end = Position;
        Layout.MoveCursor(end, Move::EndOfBlock);
        if (end - Position == 1)
            Layout.MoveCursor(end = Position, Move::NextCharacter);
        Position = end;
        DeleteSelection();
    } else {
        if (TextEditingRules::IsTyping(*event, TextEditingRules::Control::Memo))
            InsertTyped(event->text());
        else
            event->ignore();
        return;
    }
    // An editing key shows the caret, also where it changed nothing, as in Qt's widget.
    Layout.EnsureVisible(Position);
}

// Page after page keeps the caret's height in the view that the first one found, and its x, as
// the arrow keys do.
void TMemo::PageUpDown(bool down, bool select)
{
    Layout.EnsureVisible(Position);
    if (!PageLastYValid)
        PageLastY = Layout.CaretRectangle(Position).top() - Layout.VerticalOffset();
    if (VerticalX < 0)
        VerticalX = Layout.CaretX(Position);
    const qreal x = VerticalX;
    const qreal y = PageLastY;
    qsizetype position = Position;
    if (Layout.PageUpDown(down, position, x, y))
        MoveCaret(position, select);
    VerticalX = x;
    PageLastY = y;
    PageLastYValid = true;
}

// ---- The mouse --------------------------------------------------------------------------------

void TMemo::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const qsizetype position = Layout.HitTest(event->position());
    // A third click soon after a double click selects the line with its line end, also after
    // clicks elsewhere between, as in Qt's widget.
    const bool triple = DoubleClicked.isValid()
        && DoubleClicked.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval()
        && (event->position() - DoubleClickPoint).manhattanLength() < QApplication::startDragDistance();
    // A press shows the line it falls on, even one only partly in view, as in Qt's widget.
    if (triple) {
        DoubleClicked.invalidate();
        const qsizetype start = position == 0 ? 0 : Text.lastIndexOf(u'\n', position - 1) + 1;
        const qsizetype end = Text.indexOf(u'\n', position);
        SelectRange(start, end < 0 ? Text.size() : end + 1, true);
        Selecting = false;
        WordsSelected = false;
        return;
    }
    Selecting = true;
    SelectingWords = false;
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    if (extend && WordsSelected && ExtendByWords(position, event->position().x())) {
        SelectingWords = true;
        Layout.EnsureVisible(Position);
        return;
    }
    WordsSelected = false;
    if (!extend && HasSelection() && position >= SelectionStart() && position <= SelectionEnd()) {
        // Perhaps the start of a drag; the release places the caret if it is not.
        Selecting = false;
        MightStartDrag = true;
        PressPoint = event->position();
        return;
    }
    MoveCaret(position, extend);
}

// A Shift+click after a double click: inside the word clicked, that word; in another word on
// one line, from the far end of the first word to the end of this one nearer the click, as in
// Qt's widget. Beside any word (where Qt's widget does nothing) false, for a plain extension.
bool TMemo::ExtendByWords(qsizetype position, qreal x)
{
    if (position >= WordAnchorStart && position <= WordAnchorEnd) {
        SelectRange(WordAnchorStart, WordAnchorEnd, false);
        return true;
    }
    const qsizetype start = Layout.WordStart(position);
    const qsizetype end = Layout.WordEnd(start);
    const Block block = Layout.BlockAt(start);
    const QTextLayout &layout = Layout.LayoutOf(block);
    const QTextLine line = layout.lineForTextPosition(int(start - block.Start));
    if (end == start || !line.isValid() || end > block.End()
        || layout.lineForTextPosition(int(end - block.Start)).lineNumber() != line.lineNumber())
        return false;
    const qreal startX = line.cursorToX(int(start - block.Start));
    const qreal endX = line.cursorToX(int(end - block.Start));
    if (x < std::min(startX, endX) || x > std::max(startX, endX))
        return false;
    const qsizetype anchor = position < WordAnchorStart ? WordAnchorEnd : WordAnchorStart;
    SelectRange(anchor, x - startX < endX - x ? start : end, false);
    return true;
}

void TMemo::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    DoubleClicked.start();
    DoubleClickPoint = event->position();
    const qsizetype position = Layout.HitTest(event->position());
    WordAnchorStart = Layout.WordStart(position);
    WordAnchorEnd = Layout.WordEnd(WordAnchorStart);
    SelectingWords = true;
    WordsSelected = true;
    Selecting = true;
    SelectRange(WordAnchorStart, WordAnchorEnd, false);
}

void TMemo::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if (MightStartDrag) {
        if ((event->position().toPoint() - PressPoint.toPoint()).manhattanLength()
            > QApplication::startDragDistance()) {
            MightStartDrag = false;
            StartDrag();
        }
        return;
    }
    if (!Selecting)
        return;
    const qsizetype position = Layout.HitTest(event->position());
    if (!SelectingWords) {
        if (position != Position)
            MoveCaret(position, true, false);
    } else if (position < WordAnchorStart) {
        SelectRange(WordAnchorEnd, Layout.WordStart(position), false);
    } else if (position > WordAnchorEnd) {
        SelectRange(WordAnchorStart, Layout.WordEnd(Layout.WordStart(position)), false);
    } else {
        SelectRange(WordAnchorStart, WordAnchorEnd, false);
    }
    // Held outside the view, the mouse scrolls it on a timer, which also extends the selection.
    if (event->source() == Qt::MouseEventNotSynthesized) {
        if (viewport()->rect().contains(event->position().toPoint()))
            AutoScrollTimer.stop();
        else if (!AutoScrollTimer.isActive())
            AutoScrollTimer.start(100, this);
    }
}

void TMemo::mouseReleaseEvent(QMouseEvent *event)
{
    // A middle click pastes the primary selection at the click, as in Qt's widget; with no
    // owner of the selection it only places the caret.
    if (event->button() == Qt::MiddleButton) {
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (!clipboard->supportsSelection())
            return;
        WordsSelected = false;
        MoveCaret(Layout.HitTest(event->position()), false, false);
        const QMimeData *mime = clipboard->mimeData(QClipboard::Selection);
        const QString text = mime && mime->hasText() ? mime->text() : QString();
        if (text.isEmpty())
            Layout.EnsureVisible(Position);
        else
            PasteText(text);
        return;
    }
    if (MightStartDrag && event->button() == Qt::LeftButton)
        MoveCaret(Layout.HitTest(event->position()), false, false);
    MightStartDrag = false;
    Selecting = false;
    SelectingWords = false;
    if (AutoScrollTimer.isActive()) {
        AutoScrollTimer.stop();
        Layout.EnsureVisible(Position);
    }
}

// One step of scrolling towards the mouse, more often the farther it is outside the view (or,
// while a drag hovers, outside a band inside the view's edges).
void TMemo::AutoScroll()
{
    QRect visible = viewport()->rect();
    QPoint point;
    if (DragHovering) {
        point = DragHoverPoint;
        const int across = std::min(visible.width() / 3, 20);
        const int down = std::min(visible.height() / 3, 20);
        visible.adjust(across, down, -across, -down);
    } else {
        const QPoint global = QCursor::pos();
        point = viewport()->mapFromGlobal(global);
        QMouseEvent move(QEvent::MouseMove, point, global, Qt::LeftButton, Qt::LeftButton,
            QGuiApplication::keyboardModifiers());
        mouseMoveEvent(&move);
    }
    const int deltaY = std::max(point.y() - visible.top(), visible.bottom() - point.y()) - visible.height();
    const int deltaX = std::max(point.x() - visible.left(), visible.right() - point.x()) - visible.width();
    int delta = std::max(deltaX, deltaY);
    if (delta < 0)
        return;
    delta = std::max(delta, 7);
    AutoScrollTimer.start(4900 / (delta * delta), this);
    if (deltaY > 0)
        Layout.ScrollLines(point.y() < visible.center().y() ? -1 : 1);
}

void TMemo::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    // With Shift or Ctrl a notch scrolls a page: the lines that fill the view at the end of
    // the text, as Qt's widget counts its scroll bar's page.
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
        const int page = Layout.PageLines();
        const int lines = std::clamp(int(qreal(delta) / 120 * page), -page, page);
        if (lines == 0) {
            event->ignore();
            return;
        }
        Layout.ScrollLines(-lines);
        return;
    }
    const int steps = delta / 120;
    if (steps == 0) {
        event->ignore();
        return;
    }
    Layout.ScrollLines(-steps * QApplication::wheelScrollLines());
}

// ---- Dragging and dropping text ---------------------------------------------------------------

void TMemo::StartDrag()
{
    auto *drag = new QDrag(viewport());
    drag->setMimeData(SelectionMimeData());
    Dragging = true;
    DroppedHere = false;
    const QPointer<TMemo> self(this);
    const Qt::DropAction action
        = RunDrag ? RunDrag(*drag) : drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    if (!self)
        return;
    Dragging = false;
    // Moved elsewhere: the text leaves the memo. Dropped here, the drop has moved it.
    if (action == Qt::MoveAction && !DroppedHere)
        DeleteSelection();
}

// Moves the selected text to a position of the text as one edit, which one undo takes back.
// A position inside the selection leaves the text as it is.
void TMemo::MoveSelection(qsizetype to)
{
    const qsizetype start = SelectionStart();
    const qsizetype end = SelectionEnd();
    const QString moved = Text.sliced(start, end - start);
    const qsizetype from = std::min(start, to);
    const qsizetype until = std::max(end, to);
    QString span;
    qsizetype caret = end;
    if (to < start) {
        span = moved + Text.sliced(to, start - to);
        caret = to + moved.size();
    } else if (to > end) {
        span = Text.sliced(end, to - end) + moved;
        caret = to;
    } else {
        span = moved;
    }
    Replace(from, until, span, EditKind::Grouped);
    History.RecordMove(moved.size(), to < start ? start - to : 0, to, caret);
    MoveCaret(caret, false);
}

void TMemo::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (!mime->hasText() || mime->text().isEmpty()) {
        event->ignore();
        return;
    }
    DragHovering = true;
    event->acceptProposedAction();
}

void TMemo::dragMoveEvent(QDragMoveEvent *event)
{
    DragHoverPoint = event->position().toPoint();
    if (!AutoScrollTimer.isActive())
        AutoScrollTimer.start(100, this);
    const QMimeData *mime = event->mimeData();
    if (!mime->hasText() || mime->text().isEmpty()) {
        event->ignore();
        return;
    }
    DropPosition = Layout.HitTest(event->position());
    viewport()->update();
    event->acceptProposedAction();
}

void TMemo::dragLeaveEvent(QDragLeaveEvent *event)
{
    Q_UNUSED(event);
    DragHovering = false;
    DropPosition = -1;
    viewport()->update();
    AutoScrollTimer.stop();
}

void TMemo::dropEvent(QDropEvent *event)
{
    DragHovering = false;
    DropPosition = -1;
    viewport()->update();
    AutoScrollTimer.stop();
    const QMimeData *mime = event->mimeData();
    if (!mime->hasText() || mime->text().isEmpty()) {
        event->ignore();
        return;
    }
    const qsizetype at = Layout.HitTest(event->position());
    const Qt::DropAction action = event->dropAction();
    event->acceptProposedAction();
    if (Dragging) {
        DroppedHere = true;
        if (action == Qt::MoveAction) {
            MoveSelection(at);
            return;
        }
    }
    Replace(at, at, mime->text(), EditKind::Grouped);
}

// ---- The clipboard and the edit menu ----------------------------------------------------------

QMimeData *TMemo::SelectionMimeData() const
{
    auto *mime = new QMimeData;
    mime->setText(Text.sliced(SelectionStart(), SelectionEnd() - SelectionStart()));
    return mime;
}

void TMemo::Copy() const
{
    if (HasSelection())
        QGuiApplication::clipboard()->setMimeData(SelectionMimeData());
}

void TMemo::Cut()
{
    if (!HasSelection())
        return;
    Copy();
    DeleteSelection();
}

void TMemo::Paste(QClipboard::Mode mode)
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData(mode);
    if (!mime)
        return;
    // An empty text pastes nothing and leaves the selection; either way the caret is shown, as
    // in Qt's widget.
    const QString text = mime->hasText() ? mime->text() : QString();
    if (!text.isEmpty())
        PasteText(text);
    else
        Layout.EnsureVisible(Position);
}

// The view stays where it is, as in Qt's widget.
void TMemo::PasteText(const QString &text)
{
    Replace(SelectionStart(), SelectionEnd(), text, EditKind::Grouped);
}

void TMemo::SelectAll()
{
    SelectRange(0, Text.size(), false);
}

QMenu *TMemo::createStandardContextMenu()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    return TextEditingRules::EditMenu(this, "QWidgetTextControl",
        { { History.IsUndoAvailable(),
              [this] {
                  Undo();
              } },
            { History.IsRedoAvailable(),
                [this] {
                    Redo();
                } },
            { HasSelection(),
                [this] {
                    Cut();
                } },
            { HasSelection(),
                [this] {
                    Copy();
                } },
            { mime && mime->hasText(),
                [this] {
                    Paste();
                } },
            { HasSelection(),
                [this] {
                    DeleteSelection();
                } },
            { !Text.isEmpty(), [this] {
                 SelectAll();
             } } });
}

void TMemo::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// ---- Input methods ----------------------------------------------------------------------------

void TMemo::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        if (event->replacementLength() > 0 && !HasSelection()) {
            Anchor = std::clamp(Position + event->replacementStart(), qsizetype(0), Text.size());
            Position = std::clamp(Anchor + event->replacementLength(), qsizetype(0), Text.size());
        }
        Layout.SetPreedit(QString());
        // Qt's widget takes a commit as an edit of several changes, also a lone character.
        Replace(SelectionStart(), SelectionEnd(), event->commitString(), EditKind::Grouped);
    } else if (!event->preeditString().isEmpty() && HasSelection()) {
        DeleteSelection();
    }
    if (Layout.Preedit() != event->preeditString()) {
        Layout.SetPreedit(event->preeditString());
        viewport()->update();
    }
    updateMicroFocus();
}

QVariant TMemo::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const Block block = Layout.BlockAt(Position);
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled();
    case Qt::ImReadOnly:
        return false;
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle: {
        const QRectF rectangle = Layout.CaretRectangle(query == Qt::ImCursorRectangle ? Position : Anchor);
        return rectangle.translated(viewport()->pos()).translated(0, -Layout.VerticalOffset()).toRect();
    }
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return int(Position - block.Start);
    case Qt::ImAnchorPosition:
        return int(std::clamp(Anchor - block.Start, qsizetype(0), block.Length));
    case Qt::ImAbsolutePosition:
        return int(Position);
    case Qt::ImSurroundingText:
        return Text.sliced(block.Start, block.Length);
    case Qt::ImCurrentSelection:
        return Text.sliced(
            SelectionStart(), std::min(SelectionEnd() - SelectionStart(), AccessibleTextLimit));
    case Qt::ImTextBeforeCursor:
        return Text.sliced(block.Start, Position - block.Start);
    case Qt::ImTextAfterCursor:
        return Text.sliced(Position, block.End() - Position);
    case Qt::ImMaximumTextLength:
        return QVariant();
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

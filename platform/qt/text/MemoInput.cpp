#include "MemoInput.h"

#include "MemoLayout.h"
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
#include <QTimerEvent>
#include <QWheelEvent>

#include <algorithm>

using namespace Qt::StringLiterals;

using Block = MemoLayout::Block;
using EditKind = TextHistory::EditKind;
using Move = MemoLayout::Move;

MemoInput::MemoInput(TMemo &memo, MemoLayout &layout)
    : Memo(memo)
    , Layout(layout)
{ }

// The word of a double click follows an edit as a cursor of Qt's document does: it loses what is
// taken out of it and takes in what is put in at either end. Typed over, it is gone.
void MemoInput::ContentsChange(qsizetype at, qsizetype removed, qsizetype added)
{
    const auto follow = [&](qsizetype &position) {
        if (position >= at + removed)
            position -= removed;
        else if (position > at)
            position = at;
        if (position >= at)
            position += added;
    };
    follow(WordAnchorStart);
    follow(WordAnchorEnd);
    if (WordAnchorStart == WordAnchorEnd)
        WordsSelected = false;
}

// ---- Keys -------------------------------------------------------------------------------------

void MemoInput::keyPressEvent(QKeyEvent *event)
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

    // Qt's widget offers a selection left after a key it takes as the primary selection again,
    // also where the key changed nothing; Copy and the keys it does not take leave it.
    if (event->matches(QKeySequence::MoveToNextPage) || event->matches(QKeySequence::SelectNextPage)
        || event->matches(QKeySequence::MoveToPreviousPage)
        || event->matches(QKeySequence::SelectPreviousPage)) {
        const bool down
            = event->matches(QKeySequence::MoveToNextPage) || event->matches(QKeySequence::SelectNextPage);
        const bool select = event->matches(QKeySequence::SelectNextPage)
            || event->matches(QKeySequence::SelectPreviousPage);
        PageUpDown(down, select);
        if (select)
            Memo.OfferSelection();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
        Memo.OfferSelection();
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
        const Block block = Layout.BlockAt(Memo.Position);
        if (QStringView(Memo.Text).sliced(block.Start, block.Length).isRightToLeft()) {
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
        qsizetype position = Memo.Position;
        if (!move.Select && Memo.HasSelection()
            && (operation == Move::NextCharacter || operation == Move::PreviousCharacter)) {
            position = operation == Move::NextCharacter ? Memo.SelectionEnd() : Memo.SelectionStart();
            Memo.MoveCaret(position, false);
            return;
        }
        const bool vertical = operation == Move::Up || operation == Move::Down;
        const qreal x = vertical ? (Memo.VerticalX >= 0 ? Memo.VerticalX : Layout.CaretX(Memo.Position)) : -1;
        if (vertical)
            Memo.VerticalX = x;
        if (vertical && move.Select) {
            // Selecting up from the first line goes to the start, down from the last to the end.
            const QTextLayout &layout = Layout.LayoutOf(block);
            const int line = layout.lineForTextPosition(int(Memo.Position - block.Start)).lineNumber();
            Block other = block;
            if (operation == Move::Up && line == 0 && !Layout.Previous(other))
                operation = Move::Start;
            else if (operation == Move::Down && line == layout.lineCount() - 1 && !Layout.Next(other))
                operation = Move::End;
        }
        // A move that cannot be made still shows the caret. Up and down at the first or last
        // line leave the selection as it is; any other move ends it, as in Qt's widget.
        const qsizetype anchorBefore = Memo.Anchor;
        const qsizetype positionBefore = Memo.Position;
        if (!Layout.MoveCursor(position, operation, x) && vertical)
            Layout.EnsureVisible(Memo.Position);
        else
            Memo.MoveCaret(position, move.Select);
        if (Memo.Anchor == anchorBefore && Memo.Position == positionBefore)
            Memo.OfferSelection();
        // Up or down keep the caret's x; made a move to the start or the end, they take it
        // afresh, as in Qt's widget.
        if (operation == Move::Up || operation == Move::Down)
            Memo.VerticalX = x;
        return;
    }

    // Delete and Backspace take the caret's x afresh for the next move up or down, also where
    // they delete nothing, as in Qt's widget.
    if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)) {
        Memo.VerticalX = -1;
        if (Memo.HasSelection()) {
            Memo.DeleteSelection();
        } else if (Memo.Position > 0) {
            qsizetype from = Memo.Position - 1;
            if (from > 0 && Memo.Text[from].isLowSurrogate() && Memo.Text[from - 1].isHighSurrogate())
                --from;
            Memo.Replace(from, Memo.Position, QString(), EditKind::Deleted);
        }
        Layout.EnsureVisible(Memo.Position);
        return;
    }
    if (event->matches(QKeySequence::InsertParagraphSeparator)
        || event->matches(QKeySequence::InsertLineSeparator)) {
        const bool emptyParagraph = (Memo.Position == 0 || Memo.Text[Memo.Position - 1] == u'\n')
            && (Memo.Position == Memo.Text.size() || Memo.Text[Memo.Position] == u'\n');
        Memo.Replace(Memo.SelectionStart(), Memo.SelectionEnd(), u"\n"_s,
            emptyParagraph ? EditKind::BreakInEmptyParagraph : EditKind::Grouped);
        return;
    }
    if (event->matches(QKeySequence::Undo)) {
        Memo.Undo();
    } else if (event->matches(QKeySequence::Redo)) {
        Memo.Redo();
    } else if (event->matches(QKeySequence::Cut)) {
        Cut();
    } else if (event->matches(QKeySequence::Paste)) {
        // Ctrl+Shift+Insert pastes the primary selection where there is one, as in Qt's widget.
        const bool primary = QGuiApplication::clipboard()->supportsSelection()
            && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
            && event->key() == Qt::Key_Insert;
        Paste(primary ? QClipboard::Selection : QClipboard::Clipboard);
    } else if (event->matches(QKeySequence::Delete)) {
        Memo.VerticalX = -1;
        if (Memo.HasSelection()) {
            Memo.DeleteSelection();
        } else if (Memo.Position < Memo.Text.size()) {
            qsizetype to = Memo.Position;
            Layout.MoveCursor(to, Move::NextCharacter);
            Memo.Replace(Memo.Position, to, QString(), EditKind::Deleted);
        }
    } else if (event->matches(QKeySequence::DeleteEndOfWord)
        || event->matches(QKeySequence::DeleteStartOfWord)) {
        if (!Memo.HasSelection()) {
            qsizetype to = Memo.Position;
            Layout.MoveCursor(
                to, event->matches(QKeySequence::DeleteEndOfWord) ? Move::NextWord : Move::PreviousWord);
            Memo.Anchor = to;
        }
        Memo.DeleteSelection();
    } else if (event->matches(QKeySequence::DeleteEndOfLine)) {
        // From the anchor to the paragraph's end, as in Qt's widget: a selection goes with it,
        // and at the end nothing is left to delete, as the line end stays.
        qsizetype end = Memo.Position;
        Layout.MoveCursor(end, Move::EndOfBlock);
        if (end - Memo.Position == 1)
            Layout.MoveCursor(end = Memo.Position, Move::NextCharacter);
        Memo.Position = end;
        Memo.DeleteSelection();
    } else {
        if (TextEditingRules::IsTyping(*event, TextEditingRules::Control::Memo))
            Memo.InsertTyped(event->text());
        else
            event->ignore();
        return;
    }
    // An editing key shows the caret, also where it changed nothing, as in Qt's widget.
    Layout.EnsureVisible(Memo.Position);
    Memo.OfferSelection();
}

// Page after page keeps the caret's height in the view that the first one found, and its x, as
// the arrow keys do.
void MemoInput::PageUpDown(bool down, bool select)
{
    Layout.EnsureVisible(Memo.Position);
    if (!Memo.PageLastYValid)
        Memo.PageLastY = Layout.CaretRectangle(Memo.Position).top() - Layout.VerticalOffset();
    if (Memo.VerticalX < 0)
        Memo.VerticalX = Layout.CaretX(Memo.Position);
    const qreal x = Memo.VerticalX;
    const qreal y = Memo.PageLastY;
    qsizetype position = Memo.Position;
    if (Layout.PageUpDown(down, position, x, y))
        Memo.MoveCaret(position, select);
    Memo.VerticalX = x;
    Memo.PageLastY = y;
    Memo.PageLastYValid = true;
}

// ---- The mouse --------------------------------------------------------------------------------

void MemoInput::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const qsizetype position = Layout.HitTest(event->position(), true);
    // A third click soon after a double click selects the line with its line end, also after
    // clicks elsewhere between, as in Qt's widget; near it in the text, not in the view.
    const bool triple = DoubleClicked.isValid()
        && DoubleClicked.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval()
        && (Layout.MousePoint(event->position()) - DoubleClickPoint).manhattanLength()
            < QApplication::startDragDistance();
    // A press shows the line it falls on, even one only partly in view, as in Qt's widget.
    if (triple) {
        DoubleClicked.invalidate();
        const qsizetype start = position == 0 ? 0 : Memo.Text.lastIndexOf(u'\n', position - 1) + 1;
        const qsizetype end = Memo.Text.indexOf(u'\n', position);
        Memo.SelectRange(start, end < 0 ? Memo.Text.size() : end + 1, true);
        Selecting = false;
        WordsSelected = false;
        return;
    }
    Selecting = true;
    SelectingWords = false;
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    if (extend && WordsSelected && ExtendByWords(position, event->position().x())) {
        SelectingWords = true;
        Layout.EnsureVisible(Memo.Position);
        return;
    }
    WordsSelected = false;
    if (!extend && Memo.HasSelection() && position >= Memo.SelectionStart()
        && position <= Memo.SelectionEnd()) {
        // Perhaps the start of a drag; the release places the caret if it is not.
        Selecting = false;
        MightStartDrag = true;
        PressPoint = event->position();
        return;
    }
    Memo.MoveCaret(position, extend);
}

// A Shift+click after a double click: inside the word clicked, that word; in another word on
// one line, from the far end of the first word to the end of this one nearer the click, as in
// Qt's widget. Beside any word (where Qt's widget does nothing) false, for a plain extension.
bool MemoInput::ExtendByWords(qsizetype position, qreal x)
{
    if (position >= WordAnchorStart && position <= WordAnchorEnd) {
        Memo.SelectRange(WordAnchorStart, WordAnchorEnd, false);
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
    Memo.SelectRange(anchor, x - startX < endX - x ? start : end, false);
    return true;
}

void MemoInput::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    DoubleClicked.start();
    DoubleClickPoint = Layout.MousePoint(event->position());
    const qsizetype position = Layout.HitTest(event->position(), true);
    WordAnchorStart = Layout.WordStart(position);
    WordAnchorEnd = Layout.WordEnd(WordAnchorStart);
    SelectingWords = true;
    WordsSelected = true;
    Selecting = true;
    Memo.SelectRange(WordAnchorStart, WordAnchorEnd, false);
}

void MemoInput::mouseMoveEvent(QMouseEvent *event)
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
    const qsizetype position = Layout.HitTest(event->position(), true);
    if (!SelectingWords) {
        if (position != Memo.Position)
            Memo.MoveCaret(position, true, false);
    } else if (position < WordAnchorStart) {
        Memo.SelectRange(WordAnchorEnd, Layout.WordStart(position), false);
    } else if (position > WordAnchorEnd) {
        Memo.SelectRange(WordAnchorStart, Layout.WordEnd(Layout.WordStart(position)), false);
    } else {
        Memo.SelectRange(WordAnchorStart, WordAnchorEnd, false);
    }
    // Held outside the view, the mouse scrolls it on a timer, which also extends the selection.
    if (event->source() == Qt::MouseEventNotSynthesized) {
        if (Memo.viewport()->rect().contains(event->position().toPoint()))
            AutoScrollTimer.stop();
        else if (!AutoScrollTimer.isActive())
            AutoScrollTimer.start(100, &Memo);
    }
}

void MemoInput::mouseReleaseEvent(QMouseEvent *event)
{
    // A middle click pastes the primary selection at the click, as in Qt's widget; with no
    // owner of the selection it only places the caret.
    if (event->button() == Qt::MiddleButton) {
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (!clipboard->supportsSelection())
            return;
        WordsSelected = false;
        Memo.MoveCaret(Layout.HitTest(event->position(), true), false, false);
        const QMimeData *mime = clipboard->mimeData(QClipboard::Selection);
        const QString text = mime && mime->hasText() ? mime->text() : QString();
        if (text.isEmpty())
            Layout.EnsureVisible(Memo.Position);
        else
            PasteText(text);
        return;
    }
    if (MightStartDrag && event->button() == Qt::LeftButton)
        Memo.MoveCaret(Layout.HitTest(event->position(), true), false, false);
    // A press that selects offers the selection at its release, also one it left as it was.
    if (Selecting && event->button() == Qt::LeftButton)
        Memo.OfferSelection();
    MightStartDrag = false;
    Selecting = false;
    SelectingWords = false;
    if (AutoScrollTimer.isActive()) {
        AutoScrollTimer.stop();
        Layout.EnsureVisible(Memo.Position);
    }
}

// One step of scrolling towards the mouse, more often the farther it is outside the view (or,
// while a drag hovers, outside a band inside the view's edges).
void MemoInput::AutoScroll()
{
    QRect visible = Memo.viewport()->rect();
    QPoint point;
    if (DragHovering) {
        point = DragHoverPoint;
        const int across = std::min(visible.width() / 3, 20);
        const int down = std::min(visible.height() / 3, 20);
        visible.adjust(across, down, -across, -down);
    } else {
        const QPoint global = QCursor::pos();
        point = Memo.viewport()->mapFromGlobal(global);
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
    AutoScrollTimer.start(4900 / (delta * delta), &Memo);
    if (deltaY > 0)
        Layout.ScrollLines(point.y() < visible.center().y() ? -1 : 1);
}

bool MemoInput::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != AutoScrollTimer.timerId())
        return false;
    AutoScroll();
    return true;
}

void MemoInput::wheelEvent(QWheelEvent *event)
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

void MemoInput::StartDrag()
{
    auto *drag = new QDrag(Memo.viewport());
    drag->setMimeData(Memo.SelectionMimeData());
    Dragging = true;
    DroppedHere = false;
    const QPointer<TMemo> self(&Memo);
    const Qt::DropAction action = TMemo::RunDrag
        ? TMemo::RunDrag(*drag)
        : drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    if (!self)
        return;
    Dragging = false;
    // Moved elsewhere: the text leaves the memo. Dropped here, the drop has moved it.
    if (action == Qt::MoveAction && !DroppedHere)
        Memo.DeleteSelection();
}

void MemoInput::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (!mime->hasText() || mime->text().isEmpty()) {
        event->ignore();
        return;
    }
    DragHovering = true;
    event->acceptProposedAction();
}

void MemoInput::dragMoveEvent(QDragMoveEvent *event)
{
    DragHoverPoint = event->position().toPoint();
    if (!AutoScrollTimer.isActive())
        AutoScrollTimer.start(100, &Memo);
    const QMimeData *mime = event->mimeData();
    if (!mime->hasText() || mime->text().isEmpty()) {
        event->ignore();
        return;
    }
    DropAt = Layout.HitTest(event->position(), true);
    Memo.viewport()->update();
    event->acceptProposedAction();
}

void MemoInput::dragLeaveEvent(QDragLeaveEvent *event)
{
    Q_UNUSED(event);
    DragHovering = false;
    DropAt = -1;
    Memo.viewport()->update();
    AutoScrollTimer.stop();
}

void MemoInput::dropEvent(QDropEvent *event)
{
    DragHovering = false;
    DropAt = -1;
    Memo.viewport()->update();
    AutoScrollTimer.stop();
    const QMimeData *mime = event->mimeData();
    if (!mime->hasText() || mime->text().isEmpty()) {
        event->ignore();
        return;
    }
    const qsizetype at = Layout.HitTest(event->position(), true);
    const Qt::DropAction action = event->dropAction();
    event->acceptProposedAction();
    if (Dragging) {
        DroppedHere = true;
        if (action == Qt::MoveAction) {
            Memo.MoveSelection(at);
            return;
        }
    }
    Memo.Replace(at, at, mime->text(), EditKind::Grouped);
}

// ---- The clipboard and the edit menu ----------------------------------------------------------

void MemoInput::Copy() const
{
    if (Memo.HasSelection())
        QGuiApplication::clipboard()->setMimeData(Memo.SelectionMimeData());
}

void MemoInput::Cut()
{
    if (!Memo.HasSelection())
        return;
    Copy();
    Memo.DeleteSelection();
}

void MemoInput::Paste(QClipboard::Mode mode)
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
        Layout.EnsureVisible(Memo.Position);
}

// The view stays where it is, as in Qt's widget.
void MemoInput::PasteText(const QString &text)
{
    Memo.Replace(Memo.SelectionStart(), Memo.SelectionEnd(), text, EditKind::Grouped);
}

void MemoInput::SelectAll()
{
    Memo.SelectRange(0, Memo.Text.size(), false);
}

QMenu *MemoInput::createStandardContextMenu()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    return TextEditingRules::EditMenu(&Memo, "QWidgetTextControl",
        { { Memo.History.IsUndoAvailable(),
              [this] {
                  Memo.Undo();
              } },
            { Memo.History.IsRedoAvailable(),
                [this] {
                    Memo.Redo();
                } },
            { Memo.HasSelection(),
                [this] {
                    Cut();
                } },
            { Memo.HasSelection(),
                [this] {
                    Copy();
                } },
            { mime && mime->hasText(),
                [this] {
                    Paste();
                } },
            { Memo.HasSelection(),
                [this] {
                    Memo.DeleteSelection();
                } },
            { !Memo.Text.isEmpty(), [this] {
                 SelectAll();
             } } });
}

void MemoInput::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// ---- Input methods ----------------------------------------------------------------------------

void MemoInput::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        if (event->replacementLength() > 0 && !Memo.HasSelection()) {
            Memo.Anchor
                = std::clamp(Memo.Position + event->replacementStart(), qsizetype(0), Memo.Text.size());
            Memo.Position
                = std::clamp(Memo.Anchor + event->replacementLength(), qsizetype(0), Memo.Text.size());
        }
        Layout.SetPreedit(QString());
        // Qt's widget takes a commit as an edit of several changes, also a lone character.
        Memo.Replace(Memo.SelectionStart(), Memo.SelectionEnd(), event->commitString(), EditKind::Grouped);
    } else if (!event->preeditString().isEmpty() && Memo.HasSelection()) {
        Memo.DeleteSelection();
    }
    if (Layout.Preedit() != event->preeditString()) {
        Layout.SetPreedit(event->preeditString());
        Memo.viewport()->update();
    }
    Memo.updateMicroFocus();
}

QVariant MemoInput::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const Block block = Layout.BlockAt(Memo.Position);
    switch (query) {
    case Qt::ImEnabled:
        return Memo.isEnabled();
    case Qt::ImReadOnly:
        return false;
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle: {
        const QRectF rectangle
            = Layout.CaretRectangle(query == Qt::ImCursorRectangle ? Memo.Position : Memo.Anchor);
        return rectangle.translated(Memo.viewport()->pos()).translated(0, -Layout.VerticalOffset()).toRect();
    }
    case Qt::ImFont:
        return Memo.font();
    case Qt::ImCursorPosition:
        return int(Memo.Position - block.Start);
    case Qt::ImAnchorPosition:
        return int(std::clamp(Memo.Anchor - block.Start, qsizetype(0), block.Length));
    case Qt::ImAbsolutePosition:
        return int(Memo.Position);
    case Qt::ImSurroundingText:
        return Memo.Text.sliced(block.Start, block.Length);
    case Qt::ImCurrentSelection:
        return Memo.Text.sliced(Memo.SelectionStart(),
            std::min(Memo.SelectionEnd() - Memo.SelectionStart(), TMemo::AccessibleTextLimit));
    case Qt::ImTextBeforeCursor:
        return Memo.Text.sliced(block.Start, Memo.Position - block.Start);
    case Qt::ImTextAfterCursor:
        return Memo.Text.sliced(Memo.Position, block.End() - Memo.Position);
    case Qt::ImMaximumTextLength:
        return QVariant();
    default:
        return Memo.QAbstractScrollArea::inputMethodQuery(query);
    }
}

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

namespace {

// Texts handed to assistive tools and input methods in change events and around the caret.
constexpr int NeighbourhoodSize = 1024;

} // namespace

TEdit::TEdit(QWidget *parent, int left, int top, int width, int height, QStringView text)
    : QWidget(parent)
    , Line(text.toString(), *this)
{
    // What QLineEdit sets up for itself.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    setBackgroundRole(QPalette::Base);
    setAttribute(Qt::WA_KeyCompression);
    setMouseTracking(true);
    setAcceptDrops(true);
    setCursor(Qt::IBeamCursor);
    Layout.setCacheEnabled(true);
    UpdateDirection();
    // Scrolled as an unscrolled QLineEdit that was given this text: the left end of the line at
    // the box's left edge, which for a right-to-left text is its logical end.
    LeftEndShown = true;
    HScroll = 0;
    ReferencePos = 0;
    ReferenceScreenX = 0;
    setGeometry(left, top, width, height);
    TextAccessible::Register();
}

// ---- Painting

void TEdit::paintEvent(QPaintEvent * /*event*/)
{
    EnsureLayout();
    QPainter painter(this);
    const QPalette palette = this->palette();
    QStyleOptionFrame panel;
    InitStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    painter.setClipRect(contents);

    const QRect lineRect = LineRect();
    const QPoint origin = lineRect.topLeft() - QPoint(HScroll, Ascent - fontMetrics().ascent());
    painter.setPen(palette.text().color());
    QList<QTextLayout::FormatRange> selections;
    const int start = std::max(Line.SelStart, WindowStart);
    const int end = std::min(Line.SelEnd, WindowEnd);
    if (hasSelectedText() && start < end) {
        QTextLayout::FormatRange range;
        range.start = start - WindowStart;
        range.length = end - start;
        range.format.setBackground(palette.brush(QPalette::Highlight));
        range.format.setForeground(palette.brush(QPalette::HighlightedText));
        selections.append(range);
    }
    Layout.draw(&painter, origin, selections, contents);
    if (CursorVisible && BlinkOn && !HideCursor) {
        const int cursor = Line.Cursor - WindowStart + (Preedit.isEmpty() ? 0 : PreeditCursor);
        Layout.drawCursor(
            &painter, origin, cursor, style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this));
    }
}

void TEdit::SetBlinking(bool on)
{
    BlinkTimer.stop();
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (on && flashTime >= 2)
        BlinkTimer.start(flashTime / 2, this);
    BlinkOn = true;
    update(cursorRect());
}

void TEdit::UpdateCursorVisible()
{
    QStyleOptionFrame option;
    InitStyleOption(&option);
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
        TripleClickTimer.stop();
    } else {
        QWidget::timerEvent(event);
    }
}

void TEdit::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        WindowMoves = true;
        LayoutDirty = true;
        update();
    }
    QWidget::changeEvent(event);
}

// ---- Keys, as QLineEdit reads them

void TEdit::keyPressEvent(QKeyEvent *event)
{
    EnsureLayout();
    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) {
        QGuiApplication::inputMethod()->commit();
        event->ignore();
        return;
    }
    // The X11 keyboard scheme, whose Ctrl+Shift+Insert pastes the primary selection, is the one
    // that binds a key to deleting the whole line.
    const bool x11Scheme = !QKeySequence::keyBindings(QKeySequence::DeleteCompleteLine).isEmpty();
    const int forward = RightToLeft ? -1 : 1;
    const int size = int(Line.Content.size());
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
        setSelection(Line.Cursor, size);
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
        if (hasSelectedText() && x11Scheme)
            MoveCursor(Line.SelEnd, false);
        else
            CursorForward(false, forward);
    } else if (event == QKeySequence::SelectNextChar) {
        CursorForward(true, forward);
    } else if (event == QKeySequence::MoveToPreviousChar) {
        if (hasSelectedText() && x11Scheme)
            MoveCursor(Line.SelStart, false);
        else
            CursorForward(false, -forward);
    } else if (event == QKeySequence::SelectPreviousChar) {
        CursorForward(true, -forward);
    } else if (event == QKeySequence::MoveToNextWord) {
        MoveCursor(
            RightToLeft ? Line.PreviousWordPosition(Line.Cursor) : Line.NextWordPosition(Line.Cursor), false);
    } else if (event == QKeySequence::MoveToPreviousWord) {
        MoveCursor(
            RightToLeft ? Line.NextWordPosition(Line.Cursor) : Line.PreviousWordPosition(Line.Cursor), false);
    } else if (event == QKeySequence::SelectNextWord) {
        MoveCursor(
            RightToLeft ? Line.PreviousWordPosition(Line.Cursor) : Line.NextWordPosition(Line.Cursor), true);
    } else if (event == QKeySequence::SelectPreviousWord) {
        MoveCursor(
            RightToLeft ? Line.NextWordPosition(Line.Cursor) : Line.PreviousWordPosition(Line.Cursor), true);
    } else if (event == QKeySequence::Delete) {
        Delete();
    } else if (event == QKeySequence::DeleteEndOfWord) {
        MoveCursor(Line.NextWordPosition(Line.Cursor), true);
        Delete();
    } else if (event == QKeySequence::DeleteStartOfWord) {
        // A word move that selects nothing (at the start, or back to the anchor of a selection)
        // deletes nothing: Delete() would take the character after the caret.
        MoveCursor(Line.PreviousWordPosition(Line.Cursor), true);
        if (hasSelectedText())
            Delete();
    } else if (event == QKeySequence::DeleteCompleteLine) {
        setSelection(0, size);
        copy();
        Delete();
    } else if (event->modifiers() & Qt::ControlModifier) {
        if (event->key() == Qt::Key_Backspace) {
            // Ctrl with other modifiers: as Ctrl+Backspace. QLineEdit deletes the character
            // after the caret here when there is no word before it.
            MoveCursor(Line.PreviousWordPosition(Line.Cursor), true);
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
        if (!TextEditingRules::IsTyping(*event, TextEditingRules::Control::Line)) {
            event->ignore();
            return;
        }
        const QString text = event->text();
        insert(text);
    }
    event->accept();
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
    if (TripleClickTimer.isActive()
        && (position - TripleClickPos).manhattanLength() < QApplication::startDragDistance()) {
        selectAll();
        return;
    }
    EnsureLayout();
    MoveCursor(XToPos(position.x()), event->modifiers() & Qt::ShiftModifier);
    PressY = position.y();
}

void TEdit::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    EnsureLayout();
    const QPoint position = event->position().toPoint();
    const int threshold = QGuiApplication::styleHints()->mouseQuickSelectionThreshold();
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    if (threshold > 0 && position.y() > PressY + threshold)
        MoveCursor(rightToLeft ? 0 : int(Line.Content.size()), true);
    else if (threshold > 0 && position.y() + threshold < PressY)
        MoveCursor(rightToLeft ? int(Line.Content.size()) : 0, true);
    else
        MoveCursor(XToPos(position.x()), true);
}

void TEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (!QGuiApplication::clipboard()->supportsSelection())
        return;
    if (event->button() == Qt::LeftButton) {
        CopyTo(QClipboard::Selection);
    } else if (event->button() == Qt::MiddleButton) {
        deselect();
        Paste(QClipboard::Selection);
    }
}

void TEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    EnsureLayout();
    CommitPreedit();
    SelectWordAt(XToPos(event->position().toPoint().x()));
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
    EnsureLayout();
    MoveCursor(XToPos(event->position().toPoint().x()), false);
}

void TEdit::dropEvent(QDropEvent *event)
{
    const QString text = event->mimeData()->text();
    if (text.isNull()) {
        event->ignore();
        return;
    }
    EnsureLayout();
    MoveCursor(XToPos(event->position().toPoint().x()), false);
    event->acceptProposedAction();
    insert(text);
}

// ---- Focus

void TEdit::focusInEvent(QFocusEvent *event)
{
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
    if (TextEditingRules::KeepsFromShortcuts(*event, TextEditingRules::Control::Line))
        event->accept();
}

// ---- What assistive tools read, as QLineEdit gives it

qsizetype TEdit::ReaderAnchor() const
{
    if (!hasSelectedText())
        return Line.Cursor;
    return Line.Cursor == Line.SelStart ? Line.SelEnd : Line.SelStart;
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
    const bool whole = Line.SelStart == 0 && Line.SelEnd == Line.Content.size();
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
            { !Line.Content.isEmpty() && hasSelectedText(),
                [this] {
                    DeleteSelected();
                } },
            { !Line.Content.isEmpty() && !whole, [this] {
                 selectAll();
             } } });
}

void TEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// ---- Input methods: pre-edit text drawn at the caret, commit strings inserted

void TEdit::inputMethodEvent(QInputMethodEvent *event)
{
    EnsureLayout();
    const bool gettingInput = !event->commitString().isEmpty() || event->preeditString() != Preedit
        || event->replacementLength() > 0;
    if (gettingInput)
        Line.RemoveSelectedText();
    RememberScreenPosition(Line.Cursor);
    const int size = int(Line.Content.size());
    int caret = Line.Cursor;
    if (event->replacementStart() <= 0)
        caret += int(event->commitString().size())
            - std::min(-event->replacementStart(), event->replacementLength());
    Line.Cursor = std::clamp(Line.Cursor + event->replacementStart(), 0, size);
    if (event->replacementLength() > 0) {
        Line.SelStart = Line.Cursor;
        Line.SelEnd = std::min(Line.SelStart + event->replacementLength(), size);
        Line.RemoveSelectedText();
    }
    if (!event->commitString().isEmpty())
        Line.Insert(event->commitString());
    Line.Cursor = std::clamp(caret, 0, int(Line.Content.size()));
    for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
        if (attribute.type != QInputMethodEvent::Selection)
            continue;
        Line.Cursor = std::clamp(attribute.start + attribute.length, 0, int(Line.Content.size()));
        if (attribute.length != 0) {
            Line.SelStart = std::clamp(attribute.start, 0, int(Line.Content.size()));
            Line.SelEnd = Line.Cursor;
            if (Line.SelEnd < Line.SelStart)
                std::swap(Line.SelStart, Line.SelEnd);
        } else {
            Line.SelStart = Line.SelEnd = 0;
        }
    }
    Preedit = event->preeditString();
    PreeditCursor = int(Preedit.size());
    HideCursor = false;
    PreeditFormats.clear();
    for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            PreeditCursor = attribute.start;
            HideCursor = attribute.length == 0;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            if (format.isValid())
                PreeditFormats.append({ attribute.start, attribute.length, format });
        }
    }
    LayoutDirty = true;
    FinishChange();
}

QVariant TEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Input methods see the neighbourhood of the caret, not the whole text.
    const int from = ClusterEdge(std::max(0, Line.Cursor - NeighbourhoodSize), false);
    const int to = ClusterEdge(std::min(int(Line.Content.size()), Line.Cursor + NeighbourhoodSize), true);
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled();
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle:
        return cursorRect();
    case Qt::ImFont:
        return font();
    case Qt::ImAbsolutePosition:
        return Line.Cursor;
    case Qt::ImCursorPosition:
        return Line.Cursor - from;
    case Qt::ImSurroundingText:
        return Line.Content.mid(from, to - from);
    case Qt::ImCurrentSelection:
        return selectedText();
    case Qt::ImMaximumTextLength:
        return std::numeric_limits<int>::max();
    case Qt::ImAnchorPosition:
        if (!hasSelectedText())
            return Line.Cursor - from;
        return std::clamp(Line.SelStart == Line.Cursor ? Line.SelEnd : Line.SelStart, from, to) - from;
    case Qt::ImReadOnly:
        return false;
    case Qt::ImTextBeforeCursor:
        return Line.Content.mid(from, Line.Cursor - from);
    case Qt::ImTextAfterCursor:
        return Line.Content.mid(Line.Cursor, to - Line.Cursor);
    default:
        return QWidget::inputMethodQuery(query);
    }
}

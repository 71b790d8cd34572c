#include "TMemo.h"

#include "Exceptions.h"
#include "TextEditingRules.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleHints>
#include <QTextLayout>

#include <algorithm>
#include <functional>
#include <new>

namespace {

// What showing a new text may take beside the text itself: the layouts of the lines in view
// and the messages to assistive technology. Asked for before the old text is given up.
constexpr qsizetype ShowingBytes = 4 * 1024 * 1024;

// The characters that end a line of a text that is set, typed or pasted.
bool EndsLine(QChar character)
{
    switch (character.unicode()) {
    case u'\n':
    case u'\r':
    case QChar::ParagraphSeparator:
    case 0xFDD0:
    case 0xFDD1:
        return true;
    default:
        return false;
    }
}

// The text with every line end as one LF; shares the text when it has no other line end.
QString WithLineFeeds(const QString &text)
{
    const auto other = std::find_if(text.cbegin(), text.cend(), [](QChar c) {
        return c != u'\n' && EndsLine(c);
    });
    if (other == text.cend())
        return text;
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue;
        result.append(EndsLine(c) ? QChar(u'\n') : c);
    }
    return result;
}

// Whether text, with its line ends made LF, is shown; compares without a copy.
bool SameText(const QString &text, const QString &shown)
{
    qsizetype j = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++j) {
        QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            c = text[++i];
        if (j >= shown.size() || (EndsLine(c) ? QChar(u'\n') : c) != shown[j])
            return false;
    }
    return j == shown.size();
}

// Raises std::bad_alloc when that many bytes cannot be had now. A direct call of the
// allocation function, which, unlike a new-expression, the compiler may not leave out.
void CheckHeadroom(qsizetype bytes)
{
    ::operator delete(::operator new(static_cast<size_t>(bytes)));
}

// With a selection in a block, QTextLayout::draw clips every line of the block to the block's
// box, which cuts off what the glyphs at the line starts draw left of it (the hook of "j"). Qt's
// widget repaints only the lines whose selection changed, and so shows those glyphs whole on the
// other lines: the memo draws them there, on the lines that hold nothing of the selection.
void DrawLeftOfUnselectedLines(QPainter &painter, const QTextLayout &layout, QPointF offset,
    const QTextLayout::FormatRange &selection, const QRect &area)
{
    const QRectF strip(QPointF(area.left(), area.top()),
        QPointF(offset.x() + layout.boundingRect().left(), area.bottom() + 1));
    if (strip.width() <= 0)
        return;
    painter.save();
    painter.setClipRect(strip, Qt::IntersectClip);
    const qsizetype selectionEnd = qsizetype(selection.start) + selection.length;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        // The last line's range takes in the line end, as QTextLayout::draw counts it.
        const qsizetype lineEnd
            = line.textStart() + line.textLength() + (i == layout.lineCount() - 1 ? 1 : 0);
        const QRectF box = line.rect().translated(offset);
        if (std::max(qsizetype(selection.start), qsizetype(line.textStart()))
                < std::min(selectionEnd, lineEnd)
            || box.bottom() < strip.top() || box.top() > strip.bottom())
            continue;
        line.draw(&painter, offset);
    }
    painter.restore();
}

} // namespace

TMemo::TMemo(QWidget *parent, int left, int top, int width, int height, QStringView text)
    : QAbstractScrollArea(parent)
{
    TextAccessible::Register();
    setGeometry(left, top, width, height);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_KeyCompression);
    setAttribute(Qt::WA_InputMethodEnabled);
    setInputMethodHints(Qt::ImhMultiLine);
    viewport()->setAcceptDrops(true);
    SetText(text.toString());
    // At a fractional scale Qt rounds the viewport's edges outwards, and its bottom edge then
    // covers the frame's bottom line; one logical pixel less of viewport leaves the line free.
    if (devicePixelRatioF() != qRound(devicePixelRatioF()))
        setViewportMargins(0, 0, 0, 1);
}

TMemo::~TMemo() = default;

void TMemo::SetText(const QString &text)
{
    if (!EditedSinceSet && SameText(text, Text))
        return;
    if (text.size() > Capacity)
        throw EInvalidOperation(u"Text exceeds memo capacity");
    QString replacement;
    try {
        CheckHeadroom(ShowingBytes);
        replacement = WithLineFeeds(text);
        Layout.Reserve();
    } catch (const std::bad_alloc &) {
        throw EOutOfMemory();
    }
    const qsizetype oldLength = Text.size();
    Text.swap(replacement);
    replacement = QString();
    Anchor = Position = 0;
    VerticalX = -1;
    EditedSinceSet = false;
    Input.Reset();
    History.Reset(Text.size());
    PageLastYValid = false;
    Layout.Reset();
    viewport()->update();

    if (!QAccessible::isActive())
        return;
    try {
        if (oldLength <= AccessibleTextLimit && Text.size() <= AccessibleTextLimit) {
            QAccessibleTextUpdateEvent event(this, 0, QString(oldLength, u' '), Text);
            QAccessible::updateAccessibility(&event);
        } else {
            QAccessibleTextCursorEvent event(this, 0);
            QAccessible::updateAccessibility(&event);
        }
    } catch (const std::bad_alloc &) {
        // The text is shown; a reader that missed the news reads it on its next request.
    }
}

// ---- The caret and the selection --------------------------------------------------------------

void TMemo::MoveCaret(qsizetype position, bool select, bool scroll)
{
    const qsizetype oldAnchor = Anchor;
    const qsizetype oldPosition = Position;
    Position = std::clamp(position, qsizetype(0), Text.size());
    if (!select)
        Anchor = Position;
    VerticalX = -1;
    // Page Up and Down keep the caret's height in the view while the caret stays where they
    // left it, as in Qt's widget: a click on the caret's own place keeps it too.
    if (Position != oldPosition)
        PageLastYValid = false;
    // Typing goes on the edit before it wherever the caret went between, as in Qt's widget,
    // as long as it goes on where that edit ended.
    Layout.SetPreedit(QString());
    if (scroll)
        Layout.EnsureVisible(Position);
    SelectionChanged(oldAnchor, oldPosition);
}

void TMemo::SetSelection(qsizetype anchor, qsizetype position)
{
    SelectRange(anchor, position, true);
}

void TMemo::SelectRange(qsizetype anchor, qsizetype position, bool scroll)
{
    const qsizetype oldAnchor = Anchor;
    const qsizetype oldPosition = Position;
    Anchor = std::clamp(anchor, qsizetype(0), Text.size());
    Position = std::clamp(position, qsizetype(0), Text.size());
    VerticalX = -1;
    if (Position != oldPosition)
        PageLastYValid = false;
    if (scroll)
        Layout.EnsureVisible(Position);
    SelectionChanged(oldAnchor, oldPosition);
}

void TMemo::SelectionChanged(qsizetype oldAnchor, qsizetype oldPosition)
{
    RestartBlink();
    viewport()->update();
    updateMicroFocus();
    if (oldAnchor == Anchor && oldPosition == Position)
        return;
    OfferSelection();
    if (!QAccessible::isActive())
        return;
    // As Qt's widget tells them: a caret move as a caret move, and a selection that appears,
    // goes or changes as a selection change.
    if (Position != oldPosition) {
        QAccessibleTextCursorEvent event(this, int(Position));
        QAccessible::updateAccessibility(&event);
    }
    const bool hadSelection = oldAnchor != oldPosition;
    if (hadSelection != HasSelection()
        || (HasSelection() && (oldAnchor != Anchor || oldPosition != Position))) {
        QAccessibleTextSelectionEvent event(this, int(SelectionStart()), int(SelectionEnd()));
        event.setCursorPosition(int(Position));
        QAccessible::updateAccessibility(&event);
    }
}

void TMemo::OfferSelection() const
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (HasSelection() && clipboard->supportsSelection())
        clipboard->setMimeData(SelectionMimeData(), QClipboard::Selection);
}

void TMemo::RestartBlink()
{
    if (!hasFocus())
        return;
    CaretShown = true;
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (flashTime > 0)
        BlinkTimer.start(flashTime / 2, this);
    else
        BlinkTimer.stop();
}

QMimeData *TMemo::SelectionMimeData() const
{
    auto *mime = new QMimeData;
    mime->setText(Text.sliced(SelectionStart(), SelectionEnd() - SelectionStart()));
    return mime;
}

// ---- Editing ----------------------------------------------------------------------------------

void TMemo::ReplaceText(qsizetype at, qsizetype length, const QString &text)
{
    const qsizetype lineEnds = Layout.LineEndsAboveTop(at);
    Text.replace(at, length, text);
    EditedSinceSet = true;
    Input.ContentsChange(at, length, text.size());
    Layout.DocumentChanged(at, lineEnds);
}

void TMemo::Replace(qsizetype from, qsizetype to, const QString &inserted, EditKind kind)
{
    const QString text = WithLineFeeds(inserted);
    const QString removed = Text.sliced(from, to - from);
    History.Record(from, removed, text, kind, std::bind_front(&TMemo::ReplaceText, this));
    EditedSinceSet = true;
    Layout.ForgetLayouts();
    const qsizetype oldAnchor = Anchor;
    const qsizetype oldPosition = Position;
    Anchor = Position = from + text.size();
    VerticalX = -1;
    PageLastYValid = false;
    if (QAccessible::isActive()) {
        if (to > from) {
            QAccessibleTextRemoveEvent event(
                this, int(from), TextEditingRules::Excerpt(removed, 0, to - from));
            QAccessible::updateAccessibility(&event);
        }
        if (!text.isEmpty()) {
            QAccessibleTextInsertEvent event(
                this, int(from), TextEditingRules::Excerpt(text, 0, text.size()));
            QAccessible::updateAccessibility(&event);
        }
    }
    Layout.AdjustScroll();
    Layout.EnsureVisible(Position);
    SelectionChanged(oldAnchor, oldPosition);
}

void TMemo::ReplaceRange(qsizetype from, qsizetype to, const QString &text)
{
    from = std::clamp(from, qsizetype(0), Text.size());
    to = std::clamp(to, from, Text.size());
    Replace(from, to, text, EditKind::Typed);
}

void TMemo::InsertTyped(const QString &text)
{
    Replace(SelectionStart(), SelectionEnd(), text, EditKind::Typed);
}

void TMemo::DeleteSelection()
{
    if (HasSelection())
        Replace(SelectionStart(), SelectionEnd(), QString(), EditKind::Grouped);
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

// The history changes the text through ReplaceText and says where the caret goes.
void TMemo::Undo()
{
    ShowStep(History.Undo(std::bind_front(&TMemo::ReplaceText, this)));
}

void TMemo::Redo()
{
    ShowStep(History.Redo(std::bind_front(&TMemo::ReplaceText, this)));
}

void TMemo::ShowStep(qsizetype caret)
{
    if (caret < 0)
        return;
    EditedSinceSet = true;
    Layout.ForgetLayouts();
    const qsizetype oldAnchor = Anchor;
    const qsizetype oldPosition = Position;
    Anchor = Position = caret;
    VerticalX = -1;
    Layout.AdjustScroll();
    Layout.EnsureVisible(Position);
    SelectionChanged(oldAnchor, oldPosition);
}

// ---- Events -----------------------------------------------------------------------------------

qsizetype TMemo::FirstVisiblePosition() const
{
    return Layout.FirstVisiblePosition();
}

bool TMemo::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Editing keys are the memo's own, before any shortcut of the window.
        if (TextEditingRules::KeepsFromShortcuts(*key, TextEditingRules::Control::Memo)) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TMemo::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    QPointF offset(0, -Layout.VerticalOffset());
    QRect area = event->rect();
    const QRect viewportRectangle = viewport()->rect();
    // The right margin stays clear of a selection.
    area.setRight(std::min(area.right(), int(offset.x() + viewportRectangle.width() - Layout.Margin() + 1)));
    painter.setClipRect(area);
    painter.setBrushOrigin(offset);
    painter.setPen(palette().text().color());

    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    QTextCharFormat selected;
    selected.setBackground(palette().brush(group, QPalette::Highlight));
    selected.setForeground(palette().brush(group, QPalette::HighlightedText));
    const bool drawCaret = CaretShown && isEnabled();

    MemoLayout::Block block = Layout.FirstVisibleBlock();
    for (;;) {
        const qreal height = Layout.HeightOf(block);
        QTextLayout &layout = Layout.LayoutOf(block);
        if (offset.y() + height >= area.top() && offset.y() <= area.bottom()) {
            QList<QTextLayout::FormatRange> selections;
            // The line end counts as a character of the block, which a selection may cover;
            // the range reaches past the block where the selection does, as Qt's widget gives it.
            const qsizetype start = SelectionStart() - block.Start;
            const qsizetype end = SelectionEnd() - block.Start;
            if (HasSelection() && start < block.Length + 1 && end > 0)
                selections.append({ int(std::max(start, qsizetype(INT_MIN))),
                    int(std::min(end - start, qsizetype(INT_MAX))), selected });
            layout.draw(&painter, offset, selections, area);
            if (!selections.isEmpty())
                DrawLeftOfUnselectedLines(painter, layout, offset, selections.front(), area);
            // A drag hovering over the memo shows where it would drop in place of the caret.
            const qsizetype drop = Input.DropPosition();
            const qsizetype caret = drop >= 0 ? drop : drawCaret ? Position : -1;
            const qsizetype relative = caret - block.Start;
            if (caret >= 0 && relative >= 0
                && (relative < block.Length || (!block.Joined && relative == block.Length)))
                layout.drawCursor(
                    &painter, offset, int(relative + (drop >= 0 ? 0 : Layout.Preedit().size())), 1);
        }
        offset.ry() += height;
        if (offset.y() > viewportRectangle.height() || !Layout.Next(block))
            break;
    }
}

void TMemo::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    Layout.Relayout();
}

void TMemo::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    Layout.AdjustScroll();
}

void TMemo::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange) {
        Layout.ForgetLayouts();
        viewport()->update();
    }
}

void TMemo::scrollContentsBy(int, int)
{
    // The memo has no scroll bars; it scrolls by lines of its own.
}

bool TMemo::focusNextPrevChild(bool next)
{
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void TMemo::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    RestartBlink();
    viewport()->update();
}

void TMemo::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    CaretShown = false;
    BlinkTimer.stop();
    viewport()->update();
}

void TMemo::timerEvent(QTimerEvent *event)
{
    if (Input.timerEvent(event))
        return;
    if (event->timerId() != BlinkTimer.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    CaretShown = !CaretShown;
    viewport()->update();
}

// ---- What the input takes -----------------------------------------------------------------------

void TMemo::keyPressEvent(QKeyEvent *event)
{
    Input.keyPressEvent(event);
    // A key the memo takes shows the caret, with the focus or without, until the focus leaves.
    if (event->isAccepted()) {
        CaretShown = true;
        viewport()->update();
    }
}

void TMemo::mousePressEvent(QMouseEvent *event)
{
    Input.mousePressEvent(event);
}

void TMemo::mouseMoveEvent(QMouseEvent *event)
{
    Input.mouseMoveEvent(event);
}

void TMemo::mouseReleaseEvent(QMouseEvent *event)
{
    Input.mouseReleaseEvent(event);
}

void TMemo::mouseDoubleClickEvent(QMouseEvent *event)
{
    Input.mouseDoubleClickEvent(event);
}

void TMemo::wheelEvent(QWheelEvent *event)
{
    Input.wheelEvent(event);
}

void TMemo::dragEnterEvent(QDragEnterEvent *event)
{
    Input.dragEnterEvent(event);
}

void TMemo::dragMoveEvent(QDragMoveEvent *event)
{
    Input.dragMoveEvent(event);
}

void TMemo::dragLeaveEvent(QDragLeaveEvent *event)
{
    Input.dragLeaveEvent(event);
}

void TMemo::dropEvent(QDropEvent *event)
{
    Input.dropEvent(event);
}

void TMemo::contextMenuEvent(QContextMenuEvent *event)
{
    Input.contextMenuEvent(event);
}

QMenu *TMemo::createStandardContextMenu()
{
    return Input.createStandardContextMenu();
}

void TMemo::inputMethodEvent(QInputMethodEvent *event)
{
    Input.inputMethodEvent(event);
}

QVariant TMemo::inputMethodQuery(Qt::InputMethodQuery query) const
{
    return Input.inputMethodQuery(query);
}

// ---- What assistive technology reads ----------------------------------------------------------

QRect TMemo::CharacterRect(qsizetype offset) const
{
    return Layout.CharacterRect(offset);
}

qsizetype TMemo::PositionAt(const QPoint &point) const
{
    return Layout.HitTest(QPointF(point - viewport()->pos()));
}

// As QPlainTextEdit gives them to assistive technology: the line is the wrapped line shown, up
// to its end as End moves there, the paragraph is without its line end, and the word at a blank
// is the word before it.
std::optional<std::pair<qsizetype, qsizetype>> TMemo::ReaderBoundary(
    qsizetype offset, QAccessible::TextBoundaryType type) const
{
    qsizetype start = offset;
    qsizetype end = offset;
    switch (type) {
    case QAccessible::LineBoundary:
        Layout.MoveCursor(start, MemoLayout::Move::StartOfLine);
        Layout.MoveCursor(end, MemoLayout::Move::EndOfLine);
        break;
    case QAccessible::ParagraphBoundary:
        return Layout.ParagraphAt(offset);
    case QAccessible::WordBoundary:
        start = Layout.WordStart(offset);
        end = Layout.WordEnd(start);
        break;
    default:
        return std::nullopt;
    }
    return std::pair(start, std::max(start, end));
}

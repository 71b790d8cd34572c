#include "TMemo.h"

#include "Exceptions.h"
#include "GraphemeEdge.h"
#include "TextEditingRules.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDrag>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QStyleHints>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

using namespace Qt::StringLiterals;

namespace {

// Text updates up to this length reach assistive technology whole; a larger one is announced
// as a caret move, and the reader fetches what it reads in pieces.
constexpr qsizetype AccessibleTextLimit = 64 * 1024;

// What showing a new text may take beside the text itself: the layouts of the lines in view
// and the messages to assistive technology. Asked for before the old text is given up.
constexpr qsizetype ShowingBytes = 4 * 1024 * 1024;

// How many laid-out blocks are kept; a screen holds a few dozen.
constexpr size_t KeptLayouts = 256;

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

// Where a paragraph piece that starts at start and runs past start + MaxBlockLength ends:
// after a blank where there is one in the second half, else between two grapheme clusters.
qsizetype PieceEnd(const QString &text, qsizetype start)
{
    const qsizetype limit = start + TMemo::MaxBlockLength;
    for (qsizetype i = limit; i > start + TMemo::MaxBlockLength / 2; --i) {
        if (text[i - 1] == u' ' || text[i - 1] == u'\t')
            return i;
    }
    constexpr qsizetype Reach = 64;
    return GraphemeEdge(text, limit, false, Reach);
}

// Raises std::bad_alloc when that many bytes cannot be had now. A direct call of the
// allocation function, which, unlike a new-expression, the compiler may not leave out.
void CheckHeadroom(qsizetype bytes)
{
    ::operator delete(::operator new(static_cast<size_t>(bytes)));
}

} // namespace

struct TMemo::CachedLayout
{
    Block Piece;
    QTextLayout Layout;
    qreal Height = 0;
    // When it was last asked for, in LayoutUses.
    std::uint64_t Used = 0;
};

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
        Layouts.reserve(KeptLayouts + 1);
    } catch (const std::bad_alloc &) {
        throw EOutOfMemory();
    }
    const qsizetype oldLength = Text.size();
    Text.swap(replacement);
    replacement = QString();
    Anchor = Position = 0;
    VerticalX = -1;
    TopLine = {};
    Fracture = 0;
    EditedSinceSet = false;
    UndoStack.clear();
    RedoStack.clear();
    Store.Reset(Text.size());
    FormatStepOnTop = false;
    Preedit.clear();
    PageLastYValid = false;
    ForgetLayouts();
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

// ---- The pieces of the text ------------------------------------------------------------------

const std::vector<qsizetype> &TMemo::PiecesOf(qsizetype paragraphStart, qsizetype paragraphEnd) const
{
    if (PiecesParagraph == paragraphStart && PiecesParagraphEnd == paragraphEnd)
        return Pieces;
    PiecesParagraph = PiecesParagraphEnd = -1;
    Pieces.clear();
    Pieces.push_back(paragraphStart);
    for (qsizetype start = paragraphStart; paragraphEnd - start > MaxBlockLength;) {
        start = PieceEnd(Text, start);
        Pieces.push_back(start);
    }
    PiecesParagraph = paragraphStart;
    PiecesParagraphEnd = paragraphEnd;
    return Pieces;
}

std::pair<qsizetype, qsizetype> TMemo::ParagraphAt(qsizetype position) const
{
    // The long paragraph whose pieces are known is not searched again for its ends.
    if (PiecesParagraph >= 0 && position >= PiecesParagraph && position <= PiecesParagraphEnd)
        return { PiecesParagraph, PiecesParagraphEnd };
    const qsizetype start = position == 0 ? 0 : Text.lastIndexOf(u'\n', position - 1) + 1;
    const qsizetype end = Text.indexOf(u'\n', position);
    return { start, end < 0 ? Text.size() : end };
}

TMemo::Block TMemo::BlockAt(qsizetype position) const
{
    position = std::clamp(position, qsizetype(0), Text.size());
    const auto [start, end] = ParagraphAt(position);
    if (end - start <= MaxBlockLength)
        return { start, end - start, false };
    const std::vector<qsizetype> &pieces = PiecesOf(start, end);
    const auto piece = std::upper_bound(pieces.begin(), pieces.end(), position) - 1;
    if (piece + 1 == pieces.end())
        return { *piece, end - *piece, false };
    return { *piece, *(piece + 1) - *piece, true };
}

bool TMemo::Next(Block &block) const
{
    if (block.Joined) {
        block = BlockAt(block.End());
        return true;
    }
    if (block.End() >= Text.size())
        return false;
    block = BlockAt(block.End() + 1);
    return true;
}

bool TMemo::Previous(Block &block) const
{
    if (block.Start == 0)
        return false;
    block = BlockAt(block.Start - 1);
    return true;
}

// ---- Layout -----------------------------------------------------------------------------------

QTextLayout &TMemo::LayoutOf(const Block &block) const
{
    // Found by the block's start, as a reader asks for layouts all over the text. The half used
    // longest ago goes when the cache is full, so that the few a step uses stay valid through it.
    if (const auto found = Layouts.find(block.Start);
        found != Layouts.end() && found->second->Piece == block) {
        found->second->Used = ++LayoutUses;
        return found->second->Layout;
    }
    if (Layouts.size() >= KeptLayouts) {
        std::array<std::uint64_t, KeptLayouts> uses {};
        std::transform(Layouts.begin(), Layouts.end(), uses.begin(), [](const auto &entry) {
            return entry.second->Used;
        });
        const auto middle = uses.begin() + KeptLayouts / 2;
        std::nth_element(uses.begin(), middle, uses.begin() + qsizetype(Layouts.size()));
        const std::uint64_t kept = *middle;
        std::erase_if(Layouts, [kept](const auto &entry) {
            return entry.second->Used < kept;
        });
    }
    auto cached = std::make_unique<CachedLayout>();
    cached->Used = ++LayoutUses;
    cached->Piece = block;
    QTextLayout &layout = cached->Layout;
    layout.setText(Text.sliced(block.Start, block.Length));
    layout.setFont(font());
    layout.setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    if (!Preedit.isEmpty() && Position >= block.Start
        && (Position < block.End() || (!block.Joined && Position == block.End())))
        layout.setPreeditArea(int(Position - block.Start), Preedit);
    qreal width = viewport()->width();
    if (width <= 0)
        width = qreal(INT_MAX);
    width -= 2 * Margin();
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        line.setPosition(QPointF(Margin(), height));
        height += line.height();
        if (line.leading() < 0)
            height += std::ceil(line.leading());
    }
    layout.endLayout();
    cached->Height = layout.boundingRect().bottom();
    std::unique_ptr<CachedLayout> &slot = Layouts[block.Start];
    slot = std::move(cached);
    return slot->Layout;
}

qreal TMemo::HeightOf(const Block &block) const
{
    LayoutOf(block);
    return Layouts.at(block.Start)->Height + (IsLast(block) ? Margin() : 0);
}

void TMemo::ForgetLayouts()
{
    Layouts.clear();
    PiecesParagraph = PiecesParagraphEnd = -1;
    Pieces.clear();
}

qreal TMemo::VerticalOffset(const Top &top) const
{
    qreal offset = 0;
    if (top.Line > 0) {
        const QTextLayout &layout = LayoutOf(BlockAt(top.Start));
        if (top.Line <= layout.lineCount())
            offset = layout.lineAt(top.Line - 1).naturalTextRect().bottom();
    }
    if (top.Start == 0 && top.Line == 0)
        offset -= Margin();
    return offset;
}

qreal TMemo::BlockTop(const Block &block) const
{
    // Far blocks are only known to be out of view.
    const qreal reach = 4.0 * std::max(1, viewport()->height());
    Block current = BlockAt(TopLine.Start);
    qreal y = 0;
    while (current.Start < block.Start && y <= reach) {
        y += HeightOf(current);
        if (!Next(current))
            break;
    }
    while (current.Start > block.Start && y >= -reach) {
        if (!Previous(current))
            break;
        y -= HeightOf(current);
    }
    return y;
}

QRectF TMemo::CaretRectangle(qsizetype position) const
{
    const Block block = BlockAt(position);
    const qreal top = BlockTop(block);
    const QTextLayout &layout = LayoutOf(block);
    const int relative = int(position - block.Start);
    const QTextLine line = layout.lineForTextPosition(relative);
    if (!line.isValid())
        return {};
    return { line.cursorToX(relative), top + line.y(), 1, line.height() };
}

qsizetype TMemo::HitTest(QPointF point) const
{
    point.ry() += VerticalOffset();
    Block block = BlockAt(TopLine.Start);
    qreal top = 0;
    qreal height = HeightOf(block);
    for (Block next = block; top + height <= point.y() && Next(next); block = next, height = HeightOf(block))
        top += height;
    while (top > point.y()) {
        Block previous = block;
        if (!Previous(previous))
            break;
        block = previous;
        top -= HeightOf(block);
    }
    const QTextLayout &layout = LayoutOf(block);
    const QPointF inBlock(point.x(), point.y() - top);
    int offset = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const QRectF rectangle = line.naturalTextRect();
        if (rectangle.top() > inBlock.y()) {
            offset = std::min(offset, line.textStart());
        } else if (rectangle.bottom() <= inBlock.y()) {
            offset = std::max(offset, line.textStart() + line.textLength());
        } else {
            offset = line.xToCursor(inBlock.x());
            break;
        }
    }
    return block.Start + std::clamp(qsizetype(offset), qsizetype(0), block.Length);
}

// ---- Scrolling --------------------------------------------------------------------------------

namespace {

template<class T> int Compare(const T &a, const T &b)
{
    if (a.Start != b.Start)
        return a.Start < b.Start ? -1 : 1;
    return a.Line - b.Line;
}

} // namespace

// The last line that may be the first shown: the one from which the end of the text fills
// the view.
TMemo::Top TMemo::MaximumTop() const
{
    Block block = BlockAt(Text.size());
    if (!isVisible())
        return { block.Start, std::max(0, LayoutOf(block).lineCount() - 1) };
    const qreal visible = viewport()->height() - Margin() - 1;
    qreal y = 0;
    for (;;) {
        y += HeightOf(block);
        if (y > visible) {
            const QTextLayout &layout = LayoutOf(block);
            int line = 0;
            while (line < layout.lineCount() && layout.lineAt(line).naturalTextRect().top() < y - visible)
                ++line;
            if (line < layout.lineCount())
                return { block.Start, line };
            Next(block);
            return { block.Start, 0 };
        }
        if (!Previous(block))
            return { 0, 0 };
    }
}

void TMemo::SetTop(Top top)
{
    top.Line = std::max(0, top.Line);
    const Top maximum = MaximumTop();
    if (Compare(top, maximum) > 0)
        top = maximum;
    if (Compare(top, TopLine) == 0)
        return;
    if (viewport()->updatesEnabled() && viewport()->isVisible()) {
        const qreal move = -BlockTop(BlockAt(top.Start)) + VerticalOffset() - VerticalOffset(top);
        Fracture = move - int(move);
        if (int(move) == 0)
            Fracture = 0;
    } else {
        Fracture = 0;
    }
    TopLine = top;
    viewport()->update();
    updateMicroFocus();
}

void TMemo::EnsureVisible(qsizetype position)
{
    const qreal visibleTop = VerticalOffset();
    const qreal visibleHeight = viewport()->height();
    const qreal visibleBottom = visibleTop + visibleHeight;
    Block block = BlockAt(position);
    const qreal blockTop = BlockTop(block);
    const QTextLine line = LayoutOf(block).lineForTextPosition(int(position - block.Start));
    if (!line.isValid())
        return;
    const QRectF lineRectangle = line.naturalTextRect().translated(0, blockTop);
    if (lineRectangle.bottom() >= visibleBottom) {
        qreal h = line.naturalTextRect().bottom();
        Block previousShown = block;
        for (Block previous = block; h < visibleHeight && Previous(previous); block = previous) {
            previousShown = block;
            h += HeightOf(previous);
        }
        const QTextLayout &layout = LayoutOf(block);
        const qreal offset = VerticalOffset({ block.Start, 0 });
        int first = 0;
        while (first < layout.lineCount()) {
            if (h - offset - layout.lineAt(first).naturalTextRect().top() <= visibleHeight)
                break;
            ++first;
        }
        if (first >= layout.lineCount()) {
            block = previousShown;
            first = 0;
        }
        SetTop({ block.Start, first });
    } else if (lineRectangle.top() < visibleTop) {
        SetTop({ block.Start, line.lineNumber() });
    }
}

void TMemo::ScrollLines(int lines)
{
    Top top = TopLine;
    Block block = BlockAt(top.Start);
    for (; lines > 0; --lines) {
        if (top.Line + 1 < LayoutOf(block).lineCount()) {
            ++top.Line;
        } else if (Next(block)) {
            top = { block.Start, 0 };
        } else {
            break;
        }
    }
    for (; lines < 0; ++lines) {
        if (top.Line > 0) {
            --top.Line;
        } else if (Previous(block)) {
            top = { block.Start, LayoutOf(block).lineCount() - 1 };
        } else {
            break;
        }
    }
    SetTop(top);
}

void TMemo::PageUpDown(bool down, bool select)
{
    EnsureVisible(Position);
    if (!PageLastYValid)
        PageLastY = CaretRectangle(Position).top() - VerticalOffset();
    qreal lastY = PageLastY;
    const qreal height = viewport()->height();
    qsizetype position = Position;
    bool moved = false;
    // The steps keep the caret's x, as the arrow keys do.
    if (VerticalX < 0)
        VerticalX = CaretX(Position);
    if (down) {
        const qreal visibleBottom = VerticalOffset() + height;
        Block block = BlockAt(TopLine.Start);
        qreal blockHeight = HeightOf(block);
        qreal h = 0;
        bool atEnd = false;
        while (h + blockHeight <= visibleBottom) {
            Block next = block;
            if (!Next(next)) {
                atEnd = true;
                lastY = visibleBottom;
                break;
            }
            h += blockHeight;
            block = next;
            blockHeight = HeightOf(block);
        }
        if (!atEnd) {
            const QTextLayout &layout = LayoutOf(block);
            int line = 0;
            while (line < layout.lineCount() - 1
                && layout.lineAt(line).naturalTextRect().bottom() <= visibleBottom - h)
                ++line;
            SetTop({ block.Start, line });
        }
        lastY += VerticalOffset();
        while (MoveCursor(position, Move::Down)) {
            moved = true;
            if (CaretRectangle(position).top() >= lastY)
                break;
        }
    } else {
        const qreal visibleTop = VerticalOffset() - height;
        Block block = BlockAt(TopLine.Start);
        qreal h = 0;
        bool stepped = false;
        while (h >= visibleTop) {
            Block previous = block;
            if (!Previous(previous)) {
                if (TopLine.Start == 0 && TopLine.Line == 0)
                    lastY = 0;
                break;
            }
            block = previous;
            stepped = true;
            h -= HeightOf(block);
        }
        const QTextLayout &layout = LayoutOf(block);
        int line = 0;
        while (line < layout.lineCount() && layout.lineAt(line).naturalTextRect().top() < visibleTop - h)
            ++line;
        if (line == layout.lineCount()) {
            Block next = block;
            if (stepped && Next(next) && next.Start != TopLine.Start) {
                block = next;
                line = 0;
            } else {
                --line;
            }
        }
        SetTop({ block.Start, line });
        lastY += VerticalOffset();
        while (MoveCursor(position, Move::Up)) {
            moved = true;
            if (CaretRectangle(position).top() <= lastY)
                break;
        }
    }
    const qreal x = VerticalX;
    const qreal y = PageLastY;
    if (moved)
        MoveCaret(position, select);
    VerticalX = x;
    // Page after page keeps the caret's height in the view that the first one found.
    PageLastY = y;
    PageLastYValid = true;
}

qsizetype TMemo::FirstVisiblePosition() const
{
    const Block block = BlockAt(TopLine.Start);
    const QTextLayout &layout = LayoutOf(block);
    if (TopLine.Line >= layout.lineCount())
        return block.Start;
    return block.Start + layout.lineAt(TopLine.Line).textStart();
}

// ---- The caret --------------------------------------------------------------------------------

qreal TMemo::CaretX(qsizetype position) const
{
    const Block block = BlockAt(position);
    const int relative = int(position - block.Start);
    const QTextLine line = LayoutOf(block).lineForTextPosition(relative);
    return line.isValid() ? line.cursorToX(relative) : 0;
}

bool TMemo::MoveCursor(qsizetype &position, Move move) const
{
    Block block = BlockAt(position);
    const int relative = int(position - block.Start);
    const auto step = [&](bool forward, QTextLayout::CursorMode mode) {
        if (forward) {
            if (relative < block.Length)
                return block.Start + LayoutOf(block).nextCursorPosition(relative, mode);
            if (block.Joined) {
                Block next = block;
                Next(next);
                return next.Start + LayoutOf(next).nextCursorPosition(0, mode);
            }
            return std::min(position + 1, Text.size());
        }
        if (relative > 0)
            return block.Start + LayoutOf(block).previousCursorPosition(relative, mode);
        Block previous = block;
        if (!Previous(previous))
            return position;
        if (previous.Joined)
            return previous.Start + LayoutOf(previous).previousCursorPosition(int(previous.Length), mode);
        return position - 1;
    };
    qsizetype moved = position;
    switch (move) {
    case Move::NextCharacter:
        moved = step(true, QTextLayout::SkipCharacters);
        break;
    case Move::PreviousCharacter:
        moved = step(false, QTextLayout::SkipCharacters);
        break;
    case Move::NextWord:
        moved = step(true, QTextLayout::SkipWords);
        break;
    case Move::PreviousWord:
        moved = step(false, QTextLayout::SkipWords);
        break;
    case Move::Up:
    case Move::Down: {
        const QTextLayout *layout = &LayoutOf(block);
        const QTextLine line = layout->lineForTextPosition(relative);
        const qreal x = VerticalX >= 0 ? VerticalX : CaretX(position);
        int target = line.lineNumber() + (move == Move::Down ? 1 : -1);
        if (target < 0) {
            if (!Previous(block))
                return false;
            layout = &LayoutOf(block);
            target = layout->lineCount() - 1;
        } else if (target >= layout->lineCount()) {
            if (!Next(block))
                return false;
            layout = &LayoutOf(block);
            target = 0;
        }
        moved = block.Start + (layout->lineCount() > 0 ? layout->lineAt(target).xToCursor(x) : 0);
        break;
    }
    case Move::StartOfLine:
    case Move::EndOfLine: {
        const QTextLayout &layout = LayoutOf(block);
        const QTextLine line = layout.lineForTextPosition(relative);
        if (!line.isValid())
            break;
        if (move == Move::StartOfLine) {
            moved = block.Start + line.textStart();
            break;
        }
        moved = std::min(block.Start + line.textStart() + line.textLength(), Text.size());
        if (line.lineNumber() < layout.lineCount() - 1 && moved > 0 && Text[moved - 1].isSpace())
            --moved;
        break;
    }
    case Move::StartOfBlock:
        moved = position == 0 ? 0 : Text.lastIndexOf(u'\n', position - 1) + 1;
        break;
    case Move::EndOfBlock:
        moved = Text.indexOf(u'\n', position);
        if (moved < 0)
            moved = Text.size();
        break;
    case Move::Start:
        moved = 0;
        break;
    case Move::End:
        moved = Text.size();
        break;
    }
    if (moved == position && move != Move::StartOfLine && move != Move::EndOfLine
        && move != Move::StartOfBlock && move != Move::EndOfBlock && move != Move::Start && move != Move::End)
        return false;
    position = moved;
    return true;
}

void TMemo::MoveCaret(qsizetype position, bool select, bool scroll)
{
    const qsizetype oldAnchor = Anchor;
    const qsizetype oldPosition = Position;
    Position = std::clamp(position, qsizetype(0), Text.size());
    if (!select)
        Anchor = Position;
    VerticalX = -1;
    PageLastYValid = false;
    // Typing goes on the edit before it wherever the caret went between, as in Qt's widget,
    // as long as it goes on where that edit ended.
    if (!Preedit.isEmpty()) {
        Preedit.clear();
        ForgetLayouts();
    }
    if (scroll)
        EnsureVisible(Position);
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
    PageLastYValid = false;
    if (scroll)
        EnsureVisible(Position);
    SelectionChanged(oldAnchor, oldPosition);
}

void TMemo::SelectionChanged(qsizetype oldAnchor, qsizetype oldPosition)
{
    RestartBlink();
    viewport()->update();
    updateMicroFocus();
    if (oldAnchor == Anchor && oldPosition == Position)
        return;
    if (HasSelection()) {
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection())
            clipboard->setMimeData(SelectionMimeData(), QClipboard::Selection);
    }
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

// The start of the word a double click at position selects: the position itself at the start
// of a block or after a blank or separator that ends it, else the word start before the next
// character.
qsizetype TMemo::WordStart(qsizetype position) const
{
    const Block block = BlockAt(position);
    const int relative = int(position - block.Start);
    if (relative == 0)
        return position;
    if (relative == block.Length
        && (Text[position - 1].isSpace() || TextEditingRules::IsWordSeparator(Text[position - 1])))
        return position;
    qsizetype from = relative < block.Length ? position + 1 : position;
    MoveCursor(from, Move::PreviousWord);
    return from;
}

// The end of the word, or of the run of separators, that starts at position.
qsizetype TMemo::WordEnd(qsizetype position) const
{
    const Block block = BlockAt(position);
    qsizetype end = position;
    if (end >= block.End())
        return end;
    if (TextEditingRules::IsWordSeparator(Text[end])) {
        while (end < block.End() && TextEditingRules::IsWordSeparator(Text[end]))
            ++end;
    } else {
        while (end < block.End() && !Text[end].isSpace() && !TextEditingRules::IsWordSeparator(Text[end]))
            ++end;
    }
    return end;
}

// ---- Editing ----------------------------------------------------------------------------------

void TMemo::ReplaceText(qsizetype at, qsizetype length, const QString &text)
{
    // The view keeps the number of its first paragraph, as Qt's widget does: an edit above it
    // moves the text under it.
    qsizetype lineEnds = -1;
    if (at < TopLine.Start)
        lineEnds = std::count(Text.cbegin() + at, Text.cbegin() + TopLine.Start, u'\n');
    Text.replace(at, length, text);
    EditedSinceSet = true;
    ForgetLayouts();
    if (lineEnds < 0) {
        KeepTopLine();
        return;
    }
    qsizetype start = at == 0 ? 0 : Text.lastIndexOf(u'\n', at - 1) + 1;
    for (qsizetype i = 0; i < lineEnds; ++i) {
        const qsizetype next = Text.indexOf(u'\n', start);
        if (next < 0)
            break;
        start = next + 1;
    }
    if (lineEnds > 0)
        TopLine.Start = BlockAt(start).Start;
    else if (TopLine.Start > Text.size() || BlockAt(TopLine.Start).Start != TopLine.Start)
        TopLine.Start = BlockAt(std::min(TopLine.Start, Text.size())).Start;
    KeepTopLine();
}

// Qt's widget keeps the view's first line as a line number counted from its first paragraph:
// when that paragraph has lost lines, the number reaches on into the paragraphs after it. The
// move there, from the old line in the new text, leaves its part of a pixel as a scroll does.
void TMemo::KeepTopLine()
{
    Block block = BlockAt(std::min(TopLine.Start, Text.size()));
    TopLine.Start = block.Start;
    int line = TopLine.Line;
    for (int count = LayoutOf(block).lineCount(); line >= count; count = LayoutOf(block).lineCount()) {
        if (!Next(block)) {
            line = std::max(0, count - 1);
            break;
        }
        line -= count;
    }
    const Top top { block.Start, line };
    if (Compare(top, TopLine) == 0)
        return;
    if (viewport()->updatesEnabled() && viewport()->isVisible()) {
        const qreal move = -BlockTop(block) + VerticalOffset() - VerticalOffset(top);
        Fracture = int(move) == 0 ? 0 : move - int(move);
    } else {
        Fracture = 0;
    }
    TopLine = top;
}

void TMemo::Replace(qsizetype from, qsizetype to, const QString &inserted, EditKind kind)
{
    using Command = TextStore::Command;
    const QString text = WithLineFeeds(inserted);
    const QString removed = Text.sliced(from, to - from);
    const bool grouped
        = kind == EditKind::Grouped || (kind == EditKind::Typed && (to > from || text.contains(u'\n')));
    // The store as the edit leaves it, and the changes Qt's document makes of the edit.
    TextStore store = Store;
    Edit edit;
    edit.At = from;
    edit.Removed = removed;
    edit.Inserted = text;
    edit.RemovedPieces = store.Take(from, to - from);
    if (!text.isEmpty())
        edit.InsertedPieces = { store.Append(from, text.size()) };
    std::vector<Command> changes
        = TextStore::Changes(Command::Kind::Removal, from, edit.RemovedPieces, removed, grouped);
    for (const Command &change :
        TextStore::Changes(Command::Kind::Insertion, from, edit.InsertedPieces, text, grouped))
        changes.push_back(change);
    UndoStack.reserve(UndoStack.size() + changes.size());
    ReplaceText(from, to - from, text);
    Store = std::move(store);
    if (grouped && !changes.empty()) {
        edit.Last = changes.back();
        UndoStack.push_back(std::move(edit));
        FormatStepOnTop = false;
    } else {
        // Each change stands alone: it joins the step before it where Qt's document joins
        // them, or is a step of its own.
        qsizetype offset = 0;
        for (const Command &change : changes) {
            const QString part
                = change.What == Command::Kind::Insertion ? text : removed.sliced(offset, change.Length);
            offset += change.What == Command::Kind::Insertion ? 0 : change.Length;
            const TextStore::Pieces pieces { { change.Length, change.Stored } };
            Edit *last = UndoStack.empty() || FormatStepOnTop ? nullptr : &UndoStack.back();
            const Command before = last ? last->Last : Command {};
            if (last && TextStore::Join(last->Last, change)) {
                if (change.What == Command::Kind::Insertion) {
                    last->Inserted.insert(change.At - last->At, part);
                    TextStore::Insert(last->InsertedPieces, change.At - last->At, pieces);
                } else if (change.At == before.At) {
                    TextStore::Insert(last->RemovedPieces, last->Removed.size(), pieces);
                    last->Removed += part;
                } else {
                    TextStore::Insert(last->RemovedPieces, 0, pieces);
                    last->Removed.prepend(part);
                    last->At = change.At;
                }
                continue;
            }
            Edit step;
            step.At = change.At;
            if (change.What == Command::Kind::Insertion) {
                step.Inserted = part;
                step.InsertedPieces = pieces;
            } else {
                step.Removed = part;
                step.RemovedPieces = pieces;
            }
            step.Last = change;
            UndoStack.push_back(std::move(step));
            FormatStepOnTop = false;
        }
    }
    if (!changes.empty())
        RedoStack.clear();
    EditedSinceSet = true;
    ForgetLayouts();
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
    SetTop(TopLine);
    EnsureVisible(Position);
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

void TMemo::Undo()
{
    if (UndoStack.empty())
        return;
    Edit &edit = UndoStack.back();
    // The removed units go back where they stood in the store.
    TextStore store = Store;
    store.Take(edit.At, edit.Inserted.size());
    store.Put(edit.At, edit.RemovedPieces);
    RedoStack.reserve(RedoStack.size() + 1);
    ReplaceText(edit.At, edit.Inserted.size(), edit.Removed);
    Store = std::move(store);
    FormatStepOnTop = edit.FormatStepBefore;
    const qsizetype caret = edit.UndoCaret >= 0 ? edit.UndoCaret : edit.At + edit.Removed.size();
    RedoStack.push_back(std::move(edit));
    UndoStack.pop_back();
    EditedSinceSet = true;
    ForgetLayouts();
    const qsizetype oldAnchor = Anchor;
    const qsizetype oldPosition = Position;
    Anchor = Position = caret;
    VerticalX = -1;
    SetTop(TopLine);
    EnsureVisible(Position);
    SelectionChanged(oldAnchor, oldPosition);
}

void TMemo::Redo()
{
    if (RedoStack.empty())
        return;
    Edit &edit = RedoStack.back();
    TextStore store = Store;
    store.Take(edit.At, edit.Removed.size());
    store.Put(edit.At, edit.InsertedPieces);
    UndoStack.reserve(UndoStack.size() + 1);
    ReplaceText(edit.At, edit.Removed.size(), edit.Inserted);
    Store = std::move(store);
    FormatStepOnTop = false;
    const qsizetype caret = edit.RedoCaret >= 0 ? edit.RedoCaret : edit.At + edit.Inserted.size();
    UndoStack.push_back(std::move(edit));
    RedoStack.pop_back();
    EditedSinceSet = true;
    ForgetLayouts();
    const qsizetype oldAnchor = Anchor;
    const qsizetype oldPosition = Position;
    Anchor = Position = caret;
    VerticalX = -1;
    SetTop(TopLine);
    EnsureVisible(Position);
    SelectionChanged(oldAnchor, oldPosition);
}

QMimeData *TMemo::SelectionMimeData() const
{
    auto *mime = new QMimeData;
    mime->setText(Text.sliced(SelectionStart(), SelectionEnd() - SelectionStart()));
    return mime;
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
    Edit &edit = UndoStack.back();
    if (to < start) {
        // The moved text is the newest in the store, so that typing after it joins it, as in
        // Qt's widget; the text it moved past comes after it.
        const qsizetype stored = edit.InsertedPieces.front().Stored;
        const qsizetype passed = start - to;
        edit.InsertedPieces = { { moved.size(), stored + passed }, { passed, stored } };
        Store.Take(from, span.size());
        Store.Put(from, edit.InsertedPieces);
        edit.Last = TextStore::Changes(
            TextStore::Command::Kind::Insertion, from, { edit.InsertedPieces.front() }, moved, true)
                        .back();
    }
    edit.UndoCaret = to;
    edit.RedoCaret = caret;
    MoveCaret(caret, false);
}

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
        EnsureVisible(Position);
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
        { { !UndoStack.empty(),
              [this] {
                  Undo();
              } },
            { !RedoStack.empty(),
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

// ---- Events -----------------------------------------------------------------------------------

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
    QPointF offset(0, -VerticalOffset());
    QRect area = event->rect();
    const QRect viewportRectangle = viewport()->rect();
    // The right margin stays clear of a selection.
    area.setRight(std::min(area.right(), int(offset.x() + viewportRectangle.width() - Margin() + 1)));
    painter.setClipRect(area);
    painter.setBrushOrigin(offset);
    painter.setPen(palette().text().color());

    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    QTextCharFormat selected;
    selected.setBackground(palette().brush(group, QPalette::Highlight));
    selected.setForeground(palette().brush(group, QPalette::HighlightedText));
    const bool drawCaret = CaretShown && isEnabled();

    Block block = BlockAt(TopLine.Start);
    for (;;) {
        const qreal height = HeightOf(block);
        QTextLayout &layout = LayoutOf(block);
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
            // A drag hovering over the memo shows where it would drop in place of the caret.
            const qsizetype caret = DropPosition >= 0 ? DropPosition : drawCaret ? Position : -1;
            const qsizetype relative = caret - block.Start;
            if (caret >= 0 && relative >= 0
                && (relative < block.Length || (!block.Joined && relative == block.Length)))
                layout.drawCursor(
                    &painter, offset, int(relative + (DropPosition >= 0 ? 0 : Preedit.size())), 1);
        }
        offset.ry() += height;
        if (offset.y() > viewportRectangle.height() || !Next(block))
            break;
    }
}

void TMemo::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    ForgetLayouts();
    const QTextLayout &layout = LayoutOf(BlockAt(TopLine.Start));
    TopLine.Line = std::min(TopLine.Line, std::max(0, layout.lineCount() - 1));
    SetTop(TopLine);
}

void TMemo::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    SetTop(TopLine);
}

void TMemo::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange) {
        ForgetLayouts();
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

void TMemo::keyPressEvent(QKeyEvent *event)
{
    // Keys end what a Shift+click extends by words.
    WordsSelected = false;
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
        const Block block = BlockAt(Position);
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
        const qreal x = vertical ? (VerticalX >= 0 ? VerticalX : CaretX(Position)) : -1;
        if (vertical)
            VerticalX = x;
        if (vertical && move.Select) {
            // Selecting up from the first line goes to the start, down from the last to the end.
            const QTextLayout &layout = LayoutOf(block);
            const int line = layout.lineForTextPosition(int(Position - block.Start)).lineNumber();
            Block other = block;
            if (operation == Move::Up && line == 0 && !Previous(other))
                operation = Move::Start;
            else if (operation == Move::Down && line == layout.lineCount() - 1 && !Next(other))
                operation = Move::End;
        }
        // A move that cannot be made still shows the caret. Up and down at the first or last
        // line leave the selection as it is; any other move ends it, as in Qt's widget. Every
        // move key offers a selection left as the primary selection again.
        const qsizetype anchorBefore = Anchor;
        const qsizetype positionBefore = Position;
        if (!MoveCursor(position, operation) && vertical)
            EnsureVisible(Position);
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
        EnsureVisible(Position);
        return;
    }
    if (event->matches(QKeySequence::InsertParagraphSeparator)
        || event->matches(QKeySequence::InsertLineSeparator)) {
        const bool emptyParagraph = (Position == 0 || Text[Position - 1] == u'\n')
            && (Position == Text.size() || Text[Position] == u'\n');
        Replace(SelectionStart(), SelectionEnd(), u"\n"_s, EditKind::Grouped);
        UndoStack.back().FormatStepBefore = emptyParagraph;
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
            MoveCursor(to, Move::NextCharacter);
            Replace(Position, to, QString(), EditKind::Deleted);
        }
    } else if (event->matches(QKeySequence::DeleteEndOfWord)
        || event->matches(QKeySequence::DeleteStartOfWord)) {
        if (!HasSelection()) {
            qsizetype to = Position;
            MoveCursor(
                to, event->matches(QKeySequence::DeleteEndOfWord) ? Move::NextWord : Move::PreviousWord);
            Anchor = to;
        }
        DeleteSelection();
    } else if (event->matches(QKeySequence::DeleteEndOfLine)) {
        // From the anchor to the paragraph's end, as in Qt's widget: a selection goes with it,
        // and at the end nothing is left to delete, as the line end stays.
        qsizetype end = Position;
        MoveCursor(end, Move::EndOfBlock);
        if (end - Position == 1)
            MoveCursor(end = Position, Move::NextCharacter);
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
    EnsureVisible(Position);
}

void TMemo::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const qsizetype position = HitTest(event->position());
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
        EnsureVisible(Position);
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
    const qsizetype start = WordStart(position);
    const qsizetype end = WordEnd(start);
    const Block block = BlockAt(start);
    const QTextLayout &layout = LayoutOf(block);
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
    const qsizetype position = HitTest(event->position());
    WordAnchorStart = WordStart(position);
    WordAnchorEnd = WordEnd(WordAnchorStart);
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
    const qsizetype position = HitTest(event->position());
    if (!SelectingWords) {
        if (position != Position)
            MoveCaret(position, true, false);
    } else if (position < WordAnchorStart) {
        SelectRange(WordAnchorEnd, WordStart(position), false);
    } else if (position > WordAnchorEnd) {
        SelectRange(WordAnchorStart, WordEnd(WordStart(position)), false);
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
        MoveCaret(HitTest(event->position()), false, false);
        const QMimeData *mime = clipboard->mimeData(QClipboard::Selection);
        const QString text = mime && mime->hasText() ? mime->text() : QString();
        if (text.isEmpty())
            EnsureVisible(Position);
        else
            PasteText(text);
        return;
    }
    if (MightStartDrag && event->button() == Qt::LeftButton)
        MoveCaret(HitTest(event->position()), false, false);
    MightStartDrag = false;
    Selecting = false;
    SelectingWords = false;
    if (AutoScrollTimer.isActive()) {
        AutoScrollTimer.stop();
        EnsureVisible(Position);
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
        ScrollLines(point.y() < visible.center().y() ? -1 : 1);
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
    DropPosition = HitTest(event->position());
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
    const qsizetype at = HitTest(event->position());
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

void TMemo::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TMemo::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    // With Shift or Ctrl a notch scrolls a page: the lines that fill the view at the end of
    // the text, as Qt's widget counts its scroll bar's page.
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
        const int page = PageLines();
        const int lines = std::clamp(int(qreal(delta) / 120 * page), -page, page);
        if (lines == 0) {
            event->ignore();
            return;
        }
        ScrollLines(-lines);
        return;
    }
    const int steps = delta / 120;
    if (steps == 0) {
        event->ignore();
        return;
    }
    ScrollLines(-steps * QApplication::wheelScrollLines());
}

int TMemo::PageLines() const
{
    if (!isVisible())
        return 0;
    const Top top = MaximumTop();
    Block block = BlockAt(top.Start);
    int lines = LayoutOf(block).lineCount() - top.Line;
    while (Next(block))
        lines += LayoutOf(block).lineCount();
    return lines;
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
    if (event->timerId() == AutoScrollTimer.timerId()) {
        AutoScroll();
        return;
    }
    if (event->timerId() != BlinkTimer.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    CaretShown = !CaretShown;
    viewport()->update();
}

void TMemo::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        if (event->replacementLength() > 0 && !HasSelection()) {
            Anchor = std::clamp(Position + event->replacementStart(), qsizetype(0), Text.size());
            Position = std::clamp(Anchor + event->replacementLength(), qsizetype(0), Text.size());
        }
        Preedit.clear();
        // Qt's widget takes a commit as an edit of several changes, also a lone character.
        Replace(SelectionStart(), SelectionEnd(), event->commitString(), EditKind::Grouped);
    } else if (!event->preeditString().isEmpty() && HasSelection()) {
        DeleteSelection();
    }
    if (Preedit != event->preeditString()) {
        Preedit = event->preeditString();
        ForgetLayouts();
        viewport()->update();
    }
    updateMicroFocus();
}

QVariant TMemo::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const Block block = BlockAt(Position);
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled();
    case Qt::ImReadOnly:
        return false;
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle: {
        const QRectF rectangle = CaretRectangle(query == Qt::ImCursorRectangle ? Position : Anchor);
        return rectangle.translated(viewport()->pos()).translated(0, -VerticalOffset()).toRect();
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

QRect TMemo::CharacterRect(qsizetype offset) const
{
    if (offset < 0 || offset >= Text.size())
        return {};
    const Block block = BlockAt(offset);
    const qreal blockTop = BlockTop(block);
    const QTextLayout &layout = LayoutOf(block);
    const int relative = int(offset - block.Start);
    const QTextLine line = layout.lineForTextPosition(relative);
    if (!line.isValid())
        return {};
    const qreal left = line.cursorToX(relative);
    const qreal right = line.cursorToX(relative + 1);
    const qreal top = blockTop + line.y() - VerticalOffset();
    return QRectF(std::min(left, right), top, std::abs(right - left), line.height())
        .translated(viewport()->pos())
        .toRect();
}

qsizetype TMemo::PositionAt(const QPoint &point) const
{
    return HitTest(QPointF(point - viewport()->pos()));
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
        MoveCursor(start, Move::StartOfLine);
        MoveCursor(end, Move::EndOfLine);
        break;
    case QAccessible::ParagraphBoundary:
        return ParagraphAt(offset);
    case QAccessible::WordBoundary:
        start = WordStart(offset);
        end = WordEnd(start);
        break;
    default:
        return std::nullopt;
    }
    return std::pair(start, std::max(start, end));
}

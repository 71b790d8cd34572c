/*
 * Lays out a plain text for a scrolling view and tells where its characters, lines and words are.
 * The text is cut into blocks, one for a paragraph or several joined pieces for a very long one,
 * and a block is wrapped into lines only when it is asked for. Heights are not known for the whole
 * text: they are measured by walking from the block that holds the first shown line, whose top is
 * y 0. Scrolling means choosing another first line, held within the range the text's end allows.
 * After an edit the cached pieces and layouts must go before positions are looked up again.
 */
#include "MemoLayout.h"

#include "GraphemeEdge.h"
#include "TMemo.h"
#include "TextEditingRules.h"

#include <QTextLayout>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace {

// Where a paragraph piece that starts at start and runs past start + MaxBlockLength ends:
// after a blank where there is one in the second half, else between two grapheme clusters.
qsizetype PieceEnd(const QString &text, qsizetype start)
{
    // PiecesOf calls this only while more than MaxBlockLength is left, so limit lies inside the
    // paragraph. A blank found stays at the end of the piece it closes, and a cut at one leaves
    // that piece more than half full.
    const qsizetype limit = start + TMemo::MaxBlockLength;
    for (qsizetype i = limit; i > start + TMemo::MaxBlockLength / 2; --i) {
        if (text[i - 1] == u' ' || text[i - 1] == u'\t')
            return i;
    }
    constexpr qsizetype Reach = 64;
    return GraphemeEdge(text, limit, false, Reach);
}

} // namespace

// SetTop calls updateRequest without testing it, so it must hold a function.
MemoLayout::MemoLayout(const TMemo &memo, std::function<void()> updateRequest)
    : Memo(memo)
    , View(memo)
    , Text(memo.PlainText())
    , UpdateRequest(std::move(updateRequest))
{ }

void MemoLayout::Reset()
{
    TopLine = {};
    Fracture = 0;
    PreeditText.clear();
    ForgetLayouts();
}

// ---- The pieces of the text ------------------------------------------------------------------

const std::vector<qsizetype> &MemoLayout::PiecesOf(qsizetype paragraphStart, qsizetype paragraphEnd) const
{
    // Pieces are kept for one paragraph at a time. The reference returned is to that single list,
    // so asking for another paragraph changes what it shows.
    if (PiecesParagraph == paragraphStart && PiecesParagraphEnd == paragraphEnd)
        return Pieces;
    // ParagraphAt relies on these two ends as soon as the first is not negative, so they stay
    // unset until the list below is complete.
    PiecesParagraph = PiecesParagraphEnd = -1;
    Pieces.clear();
    Pieces.push_back(paragraphStart);
    // The rest is left whole once it is no longer than MaxBlockLength, so the list holds the
    // starts of the pieces and not the paragraph's end.
    for (qsizetype start = paragraphStart; paragraphEnd - start > TMemo::MaxBlockLength;) {
        start = PieceEnd(Text, start);
        Pieces.push_back(start);
    }
    PiecesParagraph = paragraphStart;
    PiecesParagraphEnd = paragraphEnd;
    return Pieces;
}

std::pair<qsizetype, qsizetype> MemoLayout::ParagraphAt(qsizetype position) const
{
    // The long paragraph whose pieces are known is not searched again for its ends.
    if (PiecesParagraph >= 0 && position >= PiecesParagraph && position <= PiecesParagraphEnd)
        return { PiecesParagraph, PiecesParagraphEnd };
    // A position on a line end belongs to the paragraph before it: in "ab\ncd" position 2 gives
    // [0, 2) and position 3 gives [3, 5). Position 0 is taken apart because a search from -1 would
    // begin at the text's last character.
    const qsizetype start = position == 0 ? 0 : Text.lastIndexOf(u'\n', position - 1) + 1;
    const qsizetype end = Text.indexOf(u'\n', position);
    return { start, end < 0 ? Text.size() : end };
}

MemoLayout::Block MemoLayout::BlockAt(qsizetype position) const
{
    position = std::clamp(position, qsizetype(0), Text.size());
    const auto [start, end] = ParagraphAt(position);
    if (end - start <= TMemo::MaxBlockLength)
        return { start, end - start, false };
    const std::vector<qsizetype> &pieces = PiecesOf(start, end);
    // The last piece that starts at or before position. Where two pieces meet, the position
    // belongs to the later one: with pieces at 0, 900 and 1700, position 900 is in the second and
    // 899 in the first.
    const auto piece = std::upper_bound(pieces.begin(), pieces.end(), position) - 1;
    if (piece + 1 == pieces.end())
        return { *piece, end - *piece, false };
    return { *piece, *(piece + 1) - *piece, true };
}

// Goes to the block after this one, or leaves block as it is and returns false at the end. A
// joined piece ends where the next starts; otherwise the line end between them is stepped over. A
// text that ends in a line end has one more, empty block.
bool MemoLayout::Next(Block &block) const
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

// One unit before the start is either the line end that closes the previous paragraph or the last
// character of the previous piece, and BlockAt puts both in the block wanted.
bool MemoLayout::Previous(Block &block) const
{
    if (block.Start == 0)
        return false;
    block = BlockAt(block.Start - 1);
    return true;
}

// ---- Layout -----------------------------------------------------------------------------------

QTextLayout &MemoLayout::LayoutOf(const Block &block) const
{
    // Found by the block's start, as a reader asks for layouts all over the text. The half used
    // longest ago goes when the cache is full, so that the few a step uses stay valid through it.
    if (const auto found = Layouts.find(block.Start);
        found != Layouts.end() && found->second->Piece == block) {
        // The rising use number keeps a layout from being dropped below. A reference handed out
        // lasts until its entry is dropped or replaced, so callers fetch it after a walk over
        // other blocks, not before.
        found->second->Used = ++LayoutUses;
        return found->second->Layout;
    }
    if (Layouts.size() >= KeptLayouts) {
        std::array<std::uint64_t, KeptLayouts> uses {};
        std::transform(Layouts.begin(), Layouts.end(), uses.begin(), [](const auto &entry) {
            return entry.second->Used;
        });
        const auto middle = uses.begin() + KeptLayouts / 2;
        // Finds the middle use number without a full sort. With four entries used at 5, 9, 7 and
        // 12 the middle is 9, so 5 and 7 go and 9 and 12 stay.
        std::nth_element(uses.begin(), middle, uses.begin() + qsizetype(Layouts.size()));
        const std::uint64_t kept = *middle;
        std::erase_if(Layouts, [kept](const auto &entry) {
            return entry.second->Used < kept;
        });
    }
    auto cached = std::make_unique<CachedLayout>();
    cached->Used = ++LayoutUses;
    // A layout is found again by its piece alone. A change of text, font, width or preedit is not
    // noticed here, so old layouts must be forgotten when one of them changes.
    cached->Piece = block;
    QTextLayout &layout = cached->Layout;
    layout.setText(Text.sliced(block.Start, block.Length));
    layout.setFont(font());
    layout.setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // The preedit text is laid out in one block only, the one BlockAt gives for the caret: at the
    // end of a joined piece the caret counts as being in the next piece.
    const qsizetype caret = Memo.CaretPosition();
    if (!PreeditText.isEmpty() && caret >= block.Start
        && (caret < block.End() || (!block.Joined && caret == block.End())))
        layout.setPreeditArea(int(caret - block.Start), PreeditText);
    qreal width = viewport()->width();
    // Without a width yet, the lines are laid out as good as unwrapped instead of being broken at
    // every character.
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
        // The line's height counts only a leading above zero, so a negative one is taken off here,
        // rounded towards zero: -1.5 pulls the next line up by 1.
        if (line.leading() < 0)
            height += std::ceil(line.leading());
    }
    layout.endLayout();
    cached->Height = layout.boundingRect().bottom();
    std::unique_ptr<CachedLayout> &slot = Layouts[block.Start];
    slot = std::move(cached);
    return slot->Layout;
}

// The LayoutOf call makes sure that the entry read next is in the cache. The last block also
// carries the margin below the text, so sums of heights reach the true end.
qreal MemoLayout::HeightOf(const Block &block) const
{
    LayoutOf(block);
    return Layouts.at(block.Start)->Height + (IsLast(block) ? Margin() : 0);
}

// Ends every reference that LayoutOf has given out, and empties the list of pieces, whose
// positions would be wrong for a changed text.
void MemoLayout::ForgetLayouts()
{
    Layouts.clear();
    PiecesParagraph = PiecesParagraphEnd = -1;
    Pieces.clear();
}

void MemoLayout::Relayout()
{
    ForgetLayouts();
    const QTextLayout &layout = LayoutOf(BlockAt(TopLine.Start));
    // A wider view may wrap the top block into fewer lines, so the line number is first brought
    // back into it; SetTop then holds it within the scroll range.
    TopLine.Line = std::min(TopLine.Line, std::max(0, layout.lineCount() - 1));
    SetTop(TopLine);
}

// How far the given first line lies below the top of its own block. At the very start of the text
// the result is minus the margin, which leaves the margin free above the first line.
qreal MemoLayout::VerticalOffset(const Top &top) const
{
    qreal offset = 0;
    if (top.Line > 0) {
        const QTextLayout &layout = LayoutOf(BlockAt(top.Start));
        // A line number left from before an edit may lie past the block's last line; it then
        // counts as no offset.
        if (top.Line <= layout.lineCount())
            offset = layout.lineAt(top.Line - 1).naturalTextRect().bottom();
    }
    if (top.Start == 0 && top.Line == 0)
        offset -= Margin();
    return offset;
}

// The y of a block's top, measured from the top of the block that holds the first shown line, so
// blocks above that one get negative values. The walk stops beyond four view heights: in a view
// 300 high it ends once y has passed 1200, and the result is then not the block's true top.
qreal MemoLayout::BlockTop(const Block &block) const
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

// The rectangle is in the same measure as BlockTop; take VerticalOffset() from it to get a place
// in the view. BlockTop is called before LayoutOf, as its walk may drop layouts from the cache.
QRectF MemoLayout::CaretRectangle(qsizetype position) const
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

QRect MemoLayout::CharacterRect(qsizetype offset) const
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
    // In right-to-left text the far edge of a character has the smaller x, so the edges are put in
    // order here. The result is moved from the viewport to the memo around it.
    return QRectF(std::min(left, right), top, std::abs(right - left), line.height())
        .translated(viewport()->pos())
        .toRect();
}

QPoint MemoLayout::MousePoint(QPointF point) const
{
    // The point is rounded before the offset is added and the sum once more: y 5.6 with an offset
    // of 20.3 becomes 6, then 26.
    return { point.toPoint().x(), qRound(point.toPoint().y() + VerticalOffset()) };
}

qsizetype MemoLayout::HitTest(QPointF point, bool mouse) const
{
    if (mouse)
        point = MousePoint(point);
    else
        point.ry() += VerticalOffset();
    Block block = BlockAt(TopLine.Start);
    qreal top = 0;
    qreal height = HeightOf(block);
    // Goes down until a block reaches below the point. The body adds the height of the block being
    // left, before the loop's last part moves on to the next one.
    for (Block next = block; top + height <= point.y() && Next(next); block = next, height = HeightOf(block))
        top += height;
    // A point above the view, as when a selection is dragged out of it, is looked for in the
    // blocks before.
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
            // A point that no line covers goes to the nearest text: below lines that start at 0
            // and 10 and hold 10 and 8 characters the offset grows to 10, then 18, the end of the
            // block.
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

// Orders two first lines by block, then by line; only the sign of the result has a meaning.
template<class T> int Compare(const T &a, const T &b)
{
    if (a.Start != b.Start)
        return a.Start < b.Start ? -1 : 1;
    return a.Line - b.Line;
}

} // namespace

// The last line that may be the first shown: the one from which the end of the text fills
// the view.
MemoLayout::Top MemoLayout::MaximumTop() const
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
            // Not even the block's last line starts low enough, so the next block goes first. If
            // there is none, block stays the last one.
            Next(block);
            return { block.Start, 0 };
        }
        if (!Previous(block))
            return { 0, 0 };
    }
}

// Every scroll ends here, apart from those after an edit. A top beyond the range is taken back to
// its end, and one that changes nothing asks for no update.
void MemoLayout::SetTop(Top top)
{
    top.Line = std::max(0, top.Line);
    const Top maximum = MaximumTop();
    if (Compare(top, maximum) > 0)
        top = maximum;
    if (Compare(top, TopLine) == 0)
        return;
    if (viewport()->updatesEnabled() && viewport()->isVisible()) {
        // Measured while TopLine is still the old one, since BlockTop counts from it. A move of
        // -17.4 leaves a Fracture of -0.4, and a move of less than a whole pixel leaves none.
        const qreal move = -BlockTop(BlockAt(top.Start)) + VerticalOffset() - VerticalOffset(top);
        Fracture = move - int(move);
        if (int(move) == 0)
            Fracture = 0;
    } else {
        Fracture = 0;
    }
    TopLine = top;
    UpdateRequest();
}

void MemoLayout::EnsureVisible(qsizetype position)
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
        // No line of the block reached last can go first, so the view starts with the block after
        // it.
        if (first >= layout.lineCount()) {
            block = previousShown;
            first = 0;
        }
        // Does nothing where this is the first line already.
        SetTop({ block.Start, first });
    } else if (lineRectangle.top() < visibleTop) {
        SetTop({ block.Start, line.lineNumber() });
    }
}

void MemoLayout::ScrollLines(int lines)
{
    // Steps by wrapped lines on a copy, so that a scroll over many lines asks for one update at
    // most. SetTop cuts off what goes past the range.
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

// Scrolls a page, then moves position line by line until the caret is as far down the view as
// lastY says. Returns whether position moved, which may be so even where the view could not
// scroll.
bool MemoLayout::PageUpDown(bool down, qsizetype &position, qreal x, qreal lastY)
{
    const qreal height = viewport()->height();
    bool moved = false;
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
                // The text ends inside the view, so the aim is put at its bottom and the caret
                // runs on to the last line.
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
        // Turns the height in the view into the measure CaretRectangle uses, so it has to follow
        // SetTop: a caret height of 40 with a new offset of 20 stops at the first line whose top
        // is at 60 or more.
        lastY += VerticalOffset();
        while (MoveCursor(position, Move::Down, x)) {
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
                // Already at the start, the caret aims for the view's top and so reaches the first
                // line.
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
            // The next block is taken only if it is not the one the page started from; otherwise
            // the last line of this block goes first, so that the view still moves up.
            if (stepped && Next(next) && next.Start != TopLine.Start) {
                block = next;
                line = 0;
            } else {
                --line;
            }
        }
        SetTop({ block.Start, line });
        lastY += VerticalOffset();
        while (MoveCursor(position, Move::Up, x)) {
            moved = true;
            if (CaretRectangle(position).top() <= lastY)
                break;
        }
    }
    return moved;
}

MemoLayout::Block MemoLayout::FirstVisibleBlock() const
{
    return BlockAt(TopLine.Start);
}

qsizetype MemoLayout::FirstVisiblePosition() const
{
    const Block block = BlockAt(TopLine.Start);
    const QTextLayout &layout = LayoutOf(block);
    if (TopLine.Line >= layout.lineCount())
        return block.Start;
    return block.Start + layout.lineAt(TopLine.Line).textStart();
}

int MemoLayout::PageLines() const
{
    // Zero while hidden; the wheel handler then finds no lines to scroll and ignores the event.
    if (!isVisible())
        return 0;
    const Top top = MaximumTop();
    Block block = BlockAt(top.Start);
    int lines = LayoutOf(block).lineCount() - top.Line;
    while (Next(block))
        lines += LayoutOf(block).lineCount();
    return lines;
}

// Qt's widget keeps the view's first line as a line number counted from its first paragraph:
// when that paragraph has lost lines, the number reaches on into the paragraphs after it. The
// move there, from the old line in the new text, leaves its part of a pixel as a scroll does.
void MemoLayout::KeepTopLine()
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
    // Carried past the scroll range, the number is taken back to its end before the view moves,
    // so that it moves in one step, from where it stood.
    Top top { block.Start, line };
    if (const Top maximum = MaximumTop(); Compare(top, maximum) > 0)
        top = maximum;
    if (Compare(top, TopLine) == 0)
        return;
    if (viewport()->updatesEnabled() && viewport()->isVisible()) {
        const qreal move = -BlockTop(BlockAt(top.Start)) + VerticalOffset() - VerticalOffset(top);
        Fracture = int(move) == 0 ? 0 : move - int(move);
    } else {
        Fracture = 0;
    }
    // Unlike SetTop, this does not call UpdateRequest.
    TopLine = top;
}

// Must be called before the edit, as TopLine.Start is a position in the old text; DocumentChanged
// takes the result afterwards. -1 means the edit is at or after the start of the top block.
qsizetype MemoLayout::LineEndsAboveTop(qsizetype at) const
{
    if (at >= TopLine.Start)
        return -1;
    return std::count(Text.cbegin() + at, Text.cbegin() + TopLine.Start, u'\n');
}

void MemoLayout::DocumentChanged(qsizetype at, qsizetype lineEndsAboveTop)
{
    // Comes first, because ParagraphAt would otherwise answer from the pieces of the old text.
    ForgetLayouts();
    if (lineEndsAboveTop < 0) {
        KeepTopLine();
        return;
    }
    // Keeps the number of the top paragraph, not its text. In "a\nb\nc\nd" with "c" on top, an
    // edit at 0 has 2 line ends above; after "x\n" is put in there, two steps lead to position 4,
    // which is "b".
    qsizetype start = at == 0 ? 0 : Text.lastIndexOf(u'\n', at - 1) + 1;
    for (qsizetype i = 0; i < lineEndsAboveTop; ++i) {
        const qsizetype next = Text.indexOf(u'\n', start);
        if (next < 0) {
            // The text has no paragraph of that number now: Qt's widget then shows the lines
            // from which the end fills the view, from a whole pixel.
            TopLine = MaximumTop();
            Fracture = 0;
            return;
        }
        start = next + 1;
    }
    // With no line end between, the edit was in an earlier piece of the top block's own paragraph.
    // The cuts may have shifted, so the piece that now holds the old start is taken.
    if (lineEndsAboveTop > 0)
        TopLine.Start = BlockAt(start).Start;
    else if (TopLine.Start > Text.size() || BlockAt(TopLine.Start).Start != TopLine.Start)
        TopLine.Start = BlockAt(std::min(TopLine.Start, Text.size())).Start;
    KeepTopLine();
}

// ---- Moves over the layout --------------------------------------------------------------------

qreal MemoLayout::CaretX(qsizetype position) const
{
    const Block block = BlockAt(position);
    const int relative = int(position - block.Start);
    const QTextLine line = LayoutOf(block).lineForTextPosition(relative);
    return line.isValid() ? line.cursorToX(relative) : 0;
}

// Moves position and returns true, or leaves it alone and returns false where the move cannot be
// made. PageUpDown relies on that false to stop at either end of the text.
bool MemoLayout::MoveCursor(qsizetype &position, Move move, qreal verticalX) const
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
        // Between joined pieces there is no line end to step over, so the last character of the
        // previous piece is passed, whole even when it takes several units.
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
    case Move::PreviousWord: {
        // Words are looked for in the whole paragraph, so a cut between pieces does not end one.
        const auto [start, end] = ParagraphAt(position);
        moved = TextEditingRules::WordMove(Text, position, start, end, move == Move::NextWord);
        break;
    }
    case Move::Up:
    case Move::Down: {
        const QTextLayout *layout = &LayoutOf(block);
        const QTextLine line = layout->lineForTextPosition(relative);
        // An x of zero or more is one the caller keeps over several moves, so that the caret
        // returns to it after passing a short line. A negative one means the caret's own x.
        const qreal x = verticalX >= 0 ? verticalX : CaretX(position);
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
        // The position after the blank at a wrap already belongs to the next line. For "hello
        // world" wrapped after the blank, the end is 6 and the caret goes to 5.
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
    // Moves to an edge count as made even when the caret is there already, so that the key handler
    // still passes them to MoveCaret.
    if (moved == position && move != Move::StartOfLine && move != Move::EndOfLine
        && move != Move::StartOfBlock && move != Move::EndOfBlock && move != Move::Start && move != Move::End)
        return false;
    position = moved;
    return true;
}

// The start of the word a double click at position selects: the position itself at the start
// of a paragraph or after a blank or separator that ends it, else the word start before the next
// character.
qsizetype MemoLayout::WordStart(qsizetype position) const
{
    const auto [start, end] = ParagraphAt(position);
    if (position == start)
        return position;
    if (position == end
        && (Text[position - 1].isSpace() || TextEditingRules::IsWordSeparator(Text[position - 1])))
        return position;
    // Starting one unit further on lets the move back stop at position itself when a word starts
    // there: in "foo bar", position 4 is searched from 5.
    qsizetype from = position < end ? position + 1 : position;
    MoveCursor(from, Move::PreviousWord);
    return from;
}

// The end of the word, or of the run of separators, that starts at position.
qsizetype MemoLayout::WordEnd(qsizetype position) const
{
    const qsizetype paragraphEnd = ParagraphAt(position).second;
    qsizetype end = position;
    if (end >= paragraphEnd)
        return end;
    // A blank at position gives an empty word, with the end equal to position, which ExtendByWords
    // takes as no word at all.
    if (TextEditingRules::IsWordSeparator(Text[end])) {
        while (end < paragraphEnd && TextEditingRules::IsWordSeparator(Text[end]))
            ++end;
    } else {
        while (end < paragraphEnd && !Text[end].isSpace() && !TextEditingRules::IsWordSeparator(Text[end]))
            ++end;
    }
    return end;
}

#include "LineWindow.h"

#include "GraphemeEdge.h"
#include "LineControl.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QWidget>

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

namespace {

// Units of text laid out on each side of the caret, and how close the caret may come to a cut
// edge of the window before the window moves. With a few pixels a unit the window reaches
// several widths of the box beyond each of its edges.
constexpr int WindowSpan = 1024;
constexpr int WindowMargin = 256;
// How far beyond its place a cut of the window may move to fall between two letters of the
// line's direction.
constexpr int BidiReach = 1024;
// The most a window holds before it is placed afresh around the caret; the partners of the
// brackets inside it are looked for as far as the window may grow.
constexpr int LargestWindow = 8 * WindowSpan;
// A cluster longer than this (a letter with thousands of marks) is cut at a code point.
constexpr int LongestCluster = 4096;
// QLineEdit's margin between the contents rectangle and the text.
constexpr int HorizontalMargin = 2;
// How far beyond the window the screen position of a remembered place is measured.
constexpr int MeasuredReach = 4 * WindowSpan;
// A screen position far beyond either edge of the box.
constexpr int FarAway = 100'000'000;

} // namespace

LineWindow::LineWindow(const QWidget &widget, const LineControl &line)
    : Widget(widget)
    , Line(line)
{
    Layout.setCacheEnabled(true);
    UpdateDirection();
    // Scrolled as an unscrolled QLineEdit that was given this text: the left end of the line at
    // the box's left edge, which for a right-to-left text is its logical end.
    LeftEndShown = true;
    ReferencePos = 0;
}

// ---- The laid-out window

void LineWindow::RememberScreenPosition(int position)
{
    if (ReferencePos >= 0 || LayoutDirty)
        return;
    ReferencePos = position;
    if (position >= WindowStart && position <= WindowEnd) {
        ReferenceScreenX = qRound(Layout.lineAt(0).cursorToX(position - WindowStart)) - HScroll;
        return;
    }
    // Beyond the window: near it, the real distance, measured over the text between (the
    // scrolling rules compare it with the text's width once the whole text is laid out);
    // farther, a place far beyond the box's edge.
    const bool before = position < WindowStart;
    const int edge = before ? WindowStart : WindowEnd;
    const bool leftwards = before != IsRightToLeft;
    if (std::abs(position - edge) > MeasuredReach) {
        ReferenceScreenX = leftwards ? -FarAway : FarAway;
        return;
    }
    const QString between
        = before ? Line.Text().mid(position, edge - position) : Line.Text().mid(edge, position - edge);
    const int distance = qRound(QFontMetricsF(Widget.font()).horizontalAdvance(between));
    const int edgeX = qRound(Layout.lineAt(0).cursorToX(edge - WindowStart)) - HScroll;
    ReferenceScreenX = leftwards ? edgeX - distance : edgeX + distance;
}

// A window never starts or ends inside a surrogate pair or a letter with its marks.
int LineWindow::ClusterEdge(int position, bool forward) const
{
    return int(GraphemeEdge(Line.Text(), position, forward, LongestCluster));
}

// The nearest place at or beyond position where the window may end without changing how the
// line's directions are laid out: between two letters of the line's own direction. A run of the
// other direction cut by the window would be laid out as if it were shorter, which moves the
// text on its other side by the width of the part left out. Where there is no such place within
// reach the cut stays at position.
int LineWindow::BidiEdge(int position, bool forward) const
{
    const int size = int(Line.Text().size());
    const auto ownDirection = [this](int at, bool before) {
        if (at <= 0 || at >= Line.Text().size() + (before ? 1 : 0))
            return false;
        char32_t c = Line.Text().at(before ? at - 1 : at).unicode();
        if (before && QChar::isLowSurrogate(c) && at >= 2 && Line.Text().at(at - 2).isHighSurrogate())
            c = QChar::surrogateToUcs4(Line.Text().at(at - 2), Line.Text().at(at - 1));
        else if (!before && QChar::isHighSurrogate(c) && at + 1 < Line.Text().size()
            && Line.Text().at(at + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(Line.Text().at(at), Line.Text().at(at + 1));
        const QChar::Direction direction = QChar::direction(c);
        return IsRightToLeft ? direction == QChar::DirR || direction == QChar::DirAL
                             : direction == QChar::DirL;
    };
    const int step = forward ? 1 : -1;
    for (int at = position, reach = 0; at > 0 && at < size && reach < BidiReach; at += step, ++reach) {
        if (ownDirection(at, true) && ownDirection(at, false) && ClusterEdge(at, forward) == at)
            return at;
    }
    return position;
}

// Brackets pair across the whole line, and a pair takes its direction from what lies between
// and before its brackets (the bidi algorithm's rule N0): a bracket laid out without its
// partner may take another direction and stand elsewhere. So a cut of the window moves to take
// in the partners of the brackets inside it that lie beyond it, when they are near; it returns
// where the window's start (forward: end) has to be.
int LineWindow::BracketEdge(bool forward) const
{
    const auto type = [this](int at) {
        return u_getIntPropertyValue(Line.Text().at(at).unicode(), UCHAR_BIDI_PAIRED_BRACKET_TYPE);
    };
    // Looking forward, `opening` is an opening bracket and `closing` a closing one; looking
    // back, the other way round. First the brackets in the window whose partners lie beyond
    // the cut: the `opening` ones with no partner inside.
    const int opening = forward ? U_BPT_OPEN : U_BPT_CLOSE;
    const int closing = forward ? U_BPT_CLOSE : U_BPT_OPEN;
    int unpaired = 0;
    int depth = 0;
    const int step = forward ? -1 : 1;
    for (int at = forward ? WindowEnd - 1 : WindowStart; at >= WindowStart && at < WindowEnd; at += step) {
        const int kind = type(at);
        if (kind == closing)
            ++depth;
        else if (kind == opening && depth > 0)
            --depth;
        else if (kind == opening)
            ++unpaired;
    }
    const int edge = forward ? WindowEnd : WindowStart;
    if (unpaired == 0)
        return edge;
    // A bracket with no partner within reach leaves the others to be taken in.
    depth = 0;
    int farthest = edge;
    const int reach = LargestWindow - (WindowEnd - WindowStart);
    for (int at = forward ? WindowEnd : WindowStart - 1, taken = 0;
         at >= 0 && at < Line.Text().size() && taken < reach && unpaired > 0; at -= step, ++taken) {
        const int kind = type(at);
        if (kind == opening) {
            ++depth;
        } else if (kind == closing && depth > 0) {
            --depth;
        } else if (kind == closing) {
            --unpaired;
            farthest = forward ? at + 1 : at;
        }
    }
    return farthest;
}

void LineWindow::BuildLayout()
{
    QString shown = Line.Text().mid(WindowStart, WindowEnd - WindowStart);
    for (QChar &c : shown) {
        if (LineControl::ShownAsBlank(c))
            c = u' ';
    }
    Layout.clearLayout();
    Layout.setText(shown);
    Layout.setFont(Widget.font());
    QTextOption option;
    option.setTextDirection(IsRightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    Layout.setTextOption(option);
    if (!Line.Preedit().isEmpty()) {
        Layout.setPreeditArea(Line.Cursor() - WindowStart, Line.Preedit());
        QList<QTextLayout::FormatRange> formats = Line.PreeditFormats();
        for (QTextLayout::FormatRange &range : formats)
            range.start += Line.Cursor() - WindowStart;
        Layout.setFormats(formats);
    } else {
        Layout.setPreeditArea(-1, QString());
        Layout.clearFormats();
    }
    Layout.beginLayout();
    QTextLine line = Layout.createLine();
    Layout.endLayout();
    // Where the window's left end is a cut, its glyphs stand a part of a pixel right of where
    // they stand in the whole line. The text cut off there is measured with the window's first
    // cluster at that end, so that the pair kerned across the cut counts as in the whole line.
    const int cutOff = IsRightToLeft ? int(Line.Text().size()) - WindowEnd : WindowStart;
    if (cutOff > 0 && cutOff <= MeasuredReach && Line.Preedit().isEmpty() && WindowEnd > WindowStart) {
        const int next = IsRightToLeft ? Layout.previousCursorPosition(WindowEnd - WindowStart)
                                       : Layout.nextCursorPosition(0);
        const QString measured
            = IsRightToLeft ? Line.Text().mid(WindowStart + next) : Line.Text().left(WindowStart + next);
        const qreal left = QFontMetricsF(Widget.font()).horizontalAdvance(measured) - line.cursorToX(next);
        line.setPosition(QPointF(left - std::floor(left), 0));
    }
    Ascent = qRound(line.ascent());
    // The height of the fonts that the text uses, fallbacks included, as QLineEdit measures it;
    // the line's own height leaves out the fallbacks'.
    TextHeight = Widget.fontMetrics()
                     .boundingRect(Line.Text().mid(WindowStart, WindowEnd - WindowStart) + Line.Preedit())
                     .height();
}

// A window of the text around the caret; the remembered screen position stays where it was.
void LineWindow::PlaceWindow()
{
    const int size = int(Line.Text().size());
    if (size <= 2 * WindowSpan) {
        // A text no longer than a window is laid out whole, as QLineEdit lays it out: a cut
        // would move the glyphs after it by the part of a pixel that the text before it takes.
        WindowStart = 0;
        WindowEnd = size;
    } else {
        WindowStart = BidiEdge(ClusterEdge(std::max(0, Line.Cursor() - WindowSpan), false), false);
        WindowEnd = BidiEdge(ClusterEdge(std::min(size, Line.Cursor() + WindowSpan), true), true);
        // The brackets taken in may have partners of their own farther out, and a partner is
        // looked for within reach of the window as it grows.
        for (bool grew = true; grew;) {
            grew = false;
            if (const int start = BracketEdge(false); start != WindowStart) {
                WindowStart = BidiEdge(ClusterEdge(start, false), false);
                grew = true;
            }
            if (const int end = BracketEdge(true); end != WindowEnd) {
                WindowEnd = BidiEdge(ClusterEdge(end, true), true);
                grew = true;
            }
        }
    }
    BuildLayout();
    const int cix = CursorX();
    const int width = LineRect().width();
    if (LeftEndShown && HoldsLeftEnd()) {
        // Both windows begin at the line's left end, from which QLineEdit counts its scroll,
        // whatever changed between them (the direction too): the scroll stays as it was.
    } else if (LeftEndShown && LaidOutRightToLeft != IsRightToLeft) {
        // The direction turned and the line's new left end lies thousands of pixels away: in
        // QLineEdit the caret is far beyond the right edge of the scroll it keeps.
        HScroll = cix - width + 1;
    } else if (ReferencePos < 0) {
        HScroll = cix - CursorScreenX;
    } else if (ReferencePos >= WindowStart && ReferencePos <= WindowEnd
        && (std::abs(ReferenceScreenX) < FarAway || (WindowStart == 0 && WindowEnd == size))) {
        // A place that was far beyond an edge of the box stays there while the whole text is
        // laid out (a long text cut short): the scrolling rules then bring the line back.
        HScroll = qRound(Layout.lineAt(0).cursorToX(ReferencePos - WindowStart)) - ReferenceScreenX;
    } else if ((ReferencePos < WindowStart) != IsRightToLeft) {
        HScroll = cix - width + 1;
    } else {
        HScroll = cix;
    }
}

void LineWindow::EnsureLayout()
{
    if (!LayoutDirty)
        return;
    const int size = int(Line.Text().size());
    const bool nearCut = (WindowStart > 0 && Line.Cursor() - WindowStart < WindowMargin)
        || (WindowEnd < size && WindowEnd - Line.Cursor() < WindowMargin);
    const bool cutShort = size <= 2 * WindowSpan && (WindowStart > 0 || WindowEnd < size);
    if (WindowMoves || nearCut || cutShort || Line.Cursor() < WindowStart || Line.Cursor() > WindowEnd
        || WindowEnd - WindowStart > LargestWindow || BracketEdge(false) != WindowStart
        || BracketEdge(true) != WindowEnd)
        PlaceWindow();
    else
        BuildLayout();
    UpdateScroll();
    if (VisiblePartPassesCut()) {
        ReferencePos = Line.Cursor();
        ReferenceScreenX = CursorX() - HScroll;
        PlaceWindow();
        UpdateScroll();
    }
    CursorScreenX = CursorX() - HScroll;
    LayoutDirty = false;
    WindowMoves = false;
    LeftEndShown = HoldsLeftEnd();
    LaidOutRightToLeft = IsRightToLeft;
    ReferencePos = -1;
}

// QLineEdit's scrolling rules, with the window's width standing for the text's where the
// window holds the whole text. QLineEdit applies them once on every paint, and the blinking
// caret repaints it, so what stays on its screen is where they come to rest, after at most
// three rounds.
void LineWindow::UpdateScroll()
{
    for (int round = 0; round < 4; ++round) {
        const int before = HScroll;
        ApplyScrollRules();
        if (HScroll == before)
            break;
    }
}

void LineWindow::ApplyScrollRules()
{
    const int width = LineRect().width();
    const int cix = CursorX();
    const int widthUsed = qRound(Layout.lineAt(0).naturalTextWidth()) + 1;
    const bool whole = WindowStart == 0 && WindowEnd == Line.Text().size();
    if (whole && widthUsed <= width)
        HScroll = IsRightToLeft ? widthUsed - width + 1 : 0;
    else if (cix - HScroll >= width)
        HScroll = cix - width + 1;
    else if (cix - HScroll < 0 && HScroll < widthUsed)
        HScroll = cix;
    else if (widthUsed - HScroll < width)
        HScroll = widthUsed - width + 1;
    else
        HScroll = std::max(0, HScroll);
}

// Whether the window holds the line's visual left end: the text's start or, right to left, its
// end.
bool LineWindow::HoldsLeftEnd() const
{
    return IsRightToLeft ? WindowEnd == Line.Text().size() : WindowStart == 0;
}

// Whether the box would show past an edge of the window that is not an end of the text.
bool LineWindow::VisiblePartPassesCut() const
{
    const bool cutAtStart = WindowStart > 0;
    const bool cutAtEnd = WindowEnd < Line.Text().size();
    const bool cutLeft = IsRightToLeft ? cutAtEnd : cutAtStart;
    const bool cutRight = IsRightToLeft ? cutAtStart : cutAtEnd;
    const int widthUsed = qRound(Layout.lineAt(0).naturalTextWidth()) + 1;
    return (cutLeft && HScroll < 0) || (cutRight && HScroll + LineRect().width() > widthUsed);
}

int LineWindow::CursorX() const
{
    return qRound(Layout.lineAt(0).cursorToX(Line.Cursor() - WindowStart));
}

int LineWindow::XToPos(int x)
{
    EnsureLayout();
    const int inLayout = x - LineRect().x() + HScroll;
    return WindowStart + Layout.lineAt(0).xToCursor(inLayout, QTextLine::CursorBetweenCharacters);
}

QStyleOptionFrame LineWindow::FrameOption() const
{
    QStyleOptionFrame option;
    option.initFrom(&Widget);
    option.rect = Widget.contentsRect();
    option.lineWidth = Widget.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &Widget);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    return option;
}

// The line of text inside the frame, placed as QLineEdit places it.
QRect LineWindow::LineRect() const
{
    const QStyleOptionFrame panel = FrameOption();
    const QRect r = Widget.style()->subElementRect(QStyle::SE_LineEditContents, &panel, &Widget);
    const int height = std::max(TextHeight, Widget.fontMetrics().height());
    const int top = r.y() + (r.height() - height + 1) / 2;
    return { r.x() + HorizontalMargin, top, r.width() - 2 * HorizontalMargin, height };
}

QPoint LineWindow::Origin() const
{
    return LineRect().topLeft() - QPoint(HScroll, Ascent - Widget.fontMetrics().ascent());
}

QRect LineWindow::CursorRect()
{
    EnsureLayout();
    const QTextLine line = Layout.lineAt(0);
    const int cursor = Line.Cursor() - WindowStart + (Line.Preedit().isEmpty() ? 0 : Line.PreeditCursor());
    const int cix = qRound(line.cursorToX(cursor));
    const QStyleOptionFrame panel = FrameOption();
    const int width = Widget.style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, &Widget);
    return QRect(cix - 5, 0, width + 9, qRound(line.height()) + 1).translated(Origin());
}

QRect LineWindow::CharacterRect(int position)
{
    EnsureLayout();
    if (position < WindowStart || position >= WindowEnd)
        return {};
    const QTextLine line = Layout.lineAt(0);
    const qreal x1 = line.cursorToX(position - WindowStart);
    const qreal x2 = line.cursorToX(NextCursorPosition(position) - WindowStart);
    return QRect(qRound(std::min(x1, x2)), 0, qRound(std::abs(x2 - x1)), qRound(line.height()))
        .translated(Origin());
}

void LineWindow::Draw(QPainter &painter, const QRect &clip, bool withCursor) const
{
    const QPalette palette = Widget.palette();
    const QPoint origin = Origin();
    painter.setPen(palette.text().color());
    QList<QTextLayout::FormatRange> selections;
    const int start = std::max(Line.SelectionStart(), WindowStart);
    const int end = std::min(Line.SelectionEnd(), WindowEnd);
    if (Line.HasSelectedText() && start < end) {
        QTextLayout::FormatRange range;
        range.start = start - WindowStart;
        range.length = end - start;
        range.format.setBackground(palette.brush(QPalette::Highlight));
        range.format.setForeground(palette.brush(QPalette::HighlightedText));
        selections.append(range);
    }
    Layout.draw(&painter, origin, selections, clip);
    if (withCursor) {
        const QStyleOptionFrame panel = FrameOption();
        const int cursor
            = Line.Cursor() - WindowStart + (Line.Preedit().isEmpty() ? 0 : Line.PreeditCursor());
        Layout.drawCursor(&painter, origin, cursor,
            Widget.style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, &Widget));
    }
}

// ---- The window follows the model's changes

void LineWindow::Changed()
{
    if (FirstStrong < 0)
        UpdateDirection();
    LayoutDirty = true;
}

// Called before the text changes: keeps the window's place in the text and the direction.
void LineWindow::TextChanging(int position, int removed, int inserted)
{
    // QLineEdit's scroll counts from the line's left end, so the glyphs between that end and
    // the change keep their place: those before it in a left-to-right line, those after it in
    // a right-to-left one. The window's own left end stands for the line's, as its cut falls
    // where the directions of the text around the change cannot move it; a change beyond that
    // end keeps its own place. The remembered position follows the text through the change.
    const bool inside = position >= WindowStart && position + removed <= WindowEnd;
    if (inside)
        RememberScreenPosition(IsRightToLeft ? WindowEnd : WindowStart);
    else
        RememberScreenPosition(IsRightToLeft ? position + removed : position);
    const int delta = inserted - removed;
    if (ReferencePos > position + removed)
        ReferencePos += delta;
    else if (ReferencePos >= position)
        ReferencePos = IsRightToLeft ? position + inserted : position;
    if (position >= WindowStart && position + removed <= WindowEnd) {
        WindowEnd += delta;
    } else if (position + removed <= WindowStart) {
        WindowStart += delta;
        WindowEnd += delta;
    } else if (position < WindowEnd) {
        WindowMoves = true;
    }
    LayoutDirty = true;
    if (position <= FirstStrong) {
        // The text changes after this call; the direction is taken again when it has.
        FirstStrong = -1;
    }
}

// The first strong character decides, as QString::isRightToLeft does; only a change before it
// makes the text be read again.
void LineWindow::UpdateDirection()
{
    const bool before = IsRightToLeft;
    IsRightToLeft = false;
    FirstStrong = int(Line.Text().size());
    for (int i = 0; i < Line.Text().size(); ++i) {
        const QChar c = Line.Text().at(i);
        char32_t ucs4 = c.unicode();
        if (c.isHighSurrogate() && i + 1 < Line.Text().size() && Line.Text().at(i + 1).isLowSurrogate()) {
            ucs4 = QChar::surrogateToUcs4(c, Line.Text().at(i + 1));
            ++i;
        } else if (c.isSurrogate()) {
            // A lone half is read as U+FFFD, which is neutral; on its own its class would be L.
            continue;
        }
        const QChar::Direction direction = QChar::direction(ucs4);
        if (direction == QChar::DirL || direction == QChar::DirR || direction == QChar::DirAL) {
            IsRightToLeft = direction != QChar::DirL;
            FirstStrong = ucs4 > 0xFFFF ? i - 1 : i;
            break;
        }
    }
    if (IsRightToLeft != before)
        WindowMoves = true;
}

int LineWindow::NextCursorPosition(int position)
{
    EnsureLayout();
    return WindowStart + Layout.nextCursorPosition(position - WindowStart);
}

int LineWindow::PreviousCursorPosition(int position)
{
    EnsureLayout();
    return WindowStart + Layout.previousCursorPosition(position - WindowStart);
}

#include "TEdit.h"

#include "GraphemeEdge.h"
#include "TextEditingRules.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QInputMethod>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <limits>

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
// Texts handed to assistive tools and input methods in change events and around the caret.
constexpr int NeighbourhoodSize = 1024;
// How far beyond the window the screen position of a remembered place is measured.
constexpr int MeasuredReach = 4 * WindowSpan;
// A screen position far beyond either edge of the box.
constexpr int FarAway = 100'000'000;

// QLineEdit draws these as blanks, so that fonts without their glyphs draw no boxes.
bool ShownAsBlank(QChar c)
{
    return (c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
        || c == QChar::ObjectReplacementCharacter;
}

} // namespace

TEdit::TEdit(QWidget *parent, int left, int top, int width, int height, QStringView text)
    : QWidget(parent)
    , Content(text.toString())
    , Cursor(int(text.size()))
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

// ---- Text and selection

void TEdit::setText(const QString &text)
{
    EnsureLayout();
    RememberScreenPosition(0);
    const QString old = Content;
    Preedit.clear();
    PreeditFormats.clear();
    SelStart = SelEnd = 0;
    Content = text;
    History.clear();
    UndoState = 0;
    SeparatorPending = false;
    Cursor = int(Content.size());
    UpdateDirection();
    WindowMoves = true;
    if (QAccessible::isActive()) {
        if (!old.isEmpty()) {
            QAccessibleTextRemoveEvent event(this, 0, TextEditingRules::Excerpt(old, 0, int(old.size())));
            QAccessible::updateAccessibility(&event);
        }
        if (!Content.isEmpty()) {
            QAccessibleTextInsertEvent event(
                this, 0, TextEditingRules::Excerpt(Content, 0, int(Content.size())));
            event.setCursorPosition(Cursor);
            QAccessible::updateAccessibility(&event);
        }
    }
    FinishChange();
}

void TEdit::insert(const QString &text)
{
    EnsureLayout();
    RemoveSelectedText();
    InternalInsert(text);
    FinishChange();
}

void TEdit::selectAll()
{
    EnsureLayout();
    CommitPreedit();
    // As QLineEdit, which moves the caret from the start to the end: a group of typing ends
    // here, even where the caret was at the end already.
    if (!Content.isEmpty())
        Separate();
    SelStart = 0;
    SelEnd = int(Content.size());
    RememberScreenPosition(Cursor);
    Cursor = SelEnd;
    FinishChange();
}

void TEdit::deselect()
{
    EnsureLayout();
    SelStart = SelEnd = 0;
    FinishChange();
}

void TEdit::setSelection(int start, int length)
{
    EnsureLayout();
    CommitPreedit();
    const int size = int(Content.size());
    if (start < 0 || start > size)
        return;
    RememberScreenPosition(Cursor);
    if (length > 0) {
        SelStart = start;
        SelEnd = std::min(start + length, size);
        Cursor = SelEnd;
    } else if (length < 0) {
        SelStart = std::max(start + length, 0);
        SelEnd = start;
        Cursor = SelStart;
    } else {
        SelStart = SelEnd = 0;
        Cursor = start;
    }
    FinishChange();
}

QString TEdit::selectedText() const
{
    return hasSelectedText() ? Content.mid(SelStart, SelEnd - SelStart) : QString();
}

void TEdit::setCursorPosition(int position)
{
    EnsureLayout();
    if (position <= Content.size())
        MoveCursor(std::max(0, position), false);
}

void TEdit::undo()
{
    EnsureLayout();
    CommitPreedit();
    InternalUndo();
    FinishChange();
}

void TEdit::redo()
{
    EnsureLayout();
    CommitPreedit();
    InternalRedo();
    FinishChange();
}

void TEdit::cut()
{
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
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text, mode);
}

void TEdit::Paste(QClipboard::Mode mode)
{
    EnsureLayout();
    const QString clip = QGuiApplication::clipboard()->text(mode);
    if (!clip.isEmpty() || hasSelectedText()) {
        Separate();
        RemoveSelectedText();
        InternalInsert(clip);
        Separate();
        FinishChange();
    }
}

void TEdit::DeleteSelected()
{
    EnsureLayout();
    if (!hasSelectedText())
        return;
    RemoveSelectedText();
    Separate();
    FinishChange();
}

// ---- Editing, with QLineEdit's undo history

void TEdit::MoveCursor(int position, bool mark)
{
    CommitPreedit();
    if (position != Cursor)
        Separate();
    if (mark) {
        int anchor = Cursor;
        if (SelEnd > SelStart && Cursor == SelStart)
            anchor = SelEnd;
        else if (SelEnd > SelStart && Cursor == SelEnd)
            anchor = SelStart;
        SelStart = std::min(anchor, position);
        SelEnd = std::max(anchor, position);
    } else {
        SelStart = SelEnd = 0;
    }
    RememberScreenPosition(Cursor);
    Cursor = position;
    FinishChange();
}

void TEdit::CursorForward(bool mark, int steps)
{
    MoveCursor(steps > 0 ? NextCursorPosition(Cursor) : PreviousCursorPosition(Cursor), mark);
}

void TEdit::Backspace()
{
    if (hasSelectedText()) {
        RemoveSelectedText();
    } else if (Cursor > 0) {
        RememberScreenPosition(Cursor);
        --Cursor;
        if (Cursor > 0 && Content.at(Cursor).isLowSurrogate() && Content.at(Cursor - 1).isHighSurrogate()) {
            InternalDelete(true);
            --Cursor;
        }
        InternalDelete(true);
    }
    FinishChange();
}

void TEdit::Delete()
{
    if (hasSelectedText()) {
        RemoveSelectedText();
    } else {
        for (int n = NextCursorPosition(Cursor) - Cursor; n > 0; --n)
            InternalDelete(false);
    }
    FinishChange();
}

void TEdit::AddCommand(Command command)
{
    History.erase(History.begin() + UndoState, History.end());
    if (SeparatorPending && UndoState > 0 && History.back().Type != CommandType::Separator) {
        // QLineEdit records its caret after the first inserted character, which redo restores.
        const int caret = command.Type == CommandType::Insert ? Cursor + 1 : Cursor;
        History.push_back({ CommandType::Separator, caret, {}, SelStart, SelEnd });
        ++UndoState;
    }
    SeparatorPending = false;
    if (!History.empty()) {
        Command &last = History.back();
        const int lastLength = int(last.Text.size());
        if (last.Type == command.Type && command.Type == CommandType::Insert
            && last.Pos + lastLength == command.Pos) {
            last.Text += command.Text;
            return;
        }
        if (last.Type == command.Type && command.Type == CommandType::Remove
            && command.Pos + command.Text.size() == last.Pos) {
            last.Text.prepend(command.Text);
            last.Pos = command.Pos;
            return;
        }
        if (last.Type == command.Type && command.Type == CommandType::Delete && command.Pos == last.Pos) {
            last.Text += command.Text;
            return;
        }
    }
    History.push_back(std::move(command));
    ++UndoState;
}

void TEdit::InternalInsert(const QString &text)
{
    if (hasSelectedText())
        AddCommand({ CommandType::SetSelection, Cursor, {}, SelStart, SelEnd });
    if (text.isEmpty())
        return;
    if (QAccessible::isActive()) {
        QAccessibleTextInsertEvent event(this, Cursor, TextEditingRules::Excerpt(text, 0, int(text.size())));
        QAccessible::updateAccessibility(&event);
    }
    InsertAt(Cursor, text);
    AddCommand({ CommandType::Insert, Cursor, text });
    Cursor += int(text.size());
}

void TEdit::InternalDelete(bool wasBackspace)
{
    if (Cursor >= Content.size())
        return;
    if (hasSelectedText())
        AddCommand({ CommandType::SetSelection, Cursor, {}, SelStart, SelEnd });
    AddCommand({ wasBackspace ? CommandType::Remove : CommandType::Delete, Cursor, Content.mid(Cursor, 1) });
    if (QAccessible::isActive()) {
        QAccessibleTextRemoveEvent event(this, Cursor, Content.mid(Cursor, 1));
        QAccessible::updateAccessibility(&event);
    }
    RemoveAt(Cursor, 1);
}

void TEdit::RemoveSelectedText()
{
    if (SelStart >= SelEnd || SelEnd > Content.size())
        return;
    Separate();
    AddCommand({ CommandType::SetSelection, Cursor, {}, SelStart, SelEnd });
    const bool cursorInside = SelStart <= Cursor && Cursor < SelEnd;
    const int length = SelEnd - SelStart;
    AddCommand({ cursorInside ? CommandType::DeleteSelection : CommandType::RemoveSelection, SelStart,
        Content.mid(SelStart, length) });
    if (QAccessible::isActive()) {
        QAccessibleTextRemoveEvent event(
            this, SelStart, TextEditingRules::Excerpt(Content, SelStart, length));
        QAccessible::updateAccessibility(&event);
    }
    RemoveAt(SelStart, length);
    if (Cursor > SelStart)
        Cursor -= std::min(Cursor, SelEnd) - SelStart;
    SelStart = SelEnd = 0;
}

// Undo and redo walk the history as QLineEdit does and stop at the same places; a command here
// stands for a run of its single-character ones, which leave the caret where the run's last
// one would.
void TEdit::InternalUndo()
{
    if (UndoState == 0)
        return;
    SelStart = SelEnd = 0;
    while (UndoState > 0) {
        const Command &command = History[--UndoState];
        const int length = int(command.Text.size());
        switch (command.Type) {
        case CommandType::Insert:
            RemoveAt(command.Pos, length);
            Cursor = command.Pos;
            break;
        case CommandType::SetSelection:
            RestoreSelection(command);
            break;
        case CommandType::Remove:
        case CommandType::RemoveSelection:
            InsertAt(command.Pos, command.Text);
            Cursor = command.Pos + length;
            break;
        case CommandType::Delete:
        case CommandType::DeleteSelection:
            InsertAt(command.Pos, command.Text);
            Cursor = command.Pos;
            break;
        case CommandType::Separator:
            continue;
        }
        if (UndoState > 0) {
            const CommandType next = History[UndoState - 1].Type;
            if (next != command.Type && next < CommandType::RemoveSelection
                && (command.Type < CommandType::RemoveSelection || next == CommandType::Separator))
                break;
        }
    }
}

void TEdit::InternalRedo()
{
    if (UndoState >= int(History.size()))
        return;
    SelStart = SelEnd = 0;
    while (UndoState < int(History.size())) {
        const Command &command = History[UndoState++];
        switch (command.Type) {
        case CommandType::Insert:
            InsertAt(command.Pos, command.Text);
            Cursor = command.Pos + int(command.Text.size());
            break;
        case CommandType::SetSelection:
        case CommandType::Separator:
            RestoreSelection(command);
            break;
        case CommandType::Remove:
        case CommandType::Delete:
        case CommandType::RemoveSelection:
        case CommandType::DeleteSelection:
            RemoveAt(command.Pos, int(command.Text.size()));
            SelStart = SelEnd = 0;
            Cursor = command.Pos;
            break;
        }
        if (UndoState < int(History.size())) {
            const CommandType next = History[UndoState].Type;
            if (next != command.Type && command.Type < CommandType::RemoveSelection
                && next != CommandType::Separator
                && (next < CommandType::RemoveSelection || command.Type == CommandType::Separator))
                break;
        }
    }
}

void TEdit::RestoreSelection(const Command &command)
{
    SelStart = command.SelStart;
    SelEnd = command.SelEnd;
    RememberScreenPosition(Cursor);
    Cursor = command.Pos;
}

void TEdit::InsertAt(int position, const QString &text)
{
    TextChanged(position, 0, int(text.size()));
    Content.insert(position, text);
}

void TEdit::RemoveAt(int position, int length)
{
    TextChanged(position, length, 0);
    Content.remove(position, length);
}

// Called before the text changes: keeps the window's place in the text and the direction.
void TEdit::TextChanged(int position, int removed, int inserted)
{
    // QLineEdit's scroll counts from the line's left end, so the glyphs between that end and
    // the change keep their place: those before it in a left-to-right line, those after it in
    // a right-to-left one. The window's own left end stands for the line's, as its cut falls
    // where the directions of the text around the change cannot move it; a change beyond that
    // end keeps its own place. The remembered position follows the text through the change.
    const bool inside = position >= WindowStart && position + removed <= WindowEnd;
    if (inside)
        RememberScreenPosition(RightToLeft ? WindowEnd : WindowStart);
    else
        RememberScreenPosition(RightToLeft ? position + removed : position);
    const int delta = inserted - removed;
    if (ReferencePos > position + removed)
        ReferencePos += delta;
    else if (ReferencePos >= position)
        ReferencePos = RightToLeft ? position + inserted : position;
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

void TEdit::FinishChange()
{
    if (FirstStrong < 0)
        UpdateDirection();
    Cursor = std::clamp(Cursor, 0, int(Content.size()));
    LayoutDirty = true;
    UpdateCursorVisible();
    update();
    // An input method's window follows the caret.
    updateMicroFocus();
    if (QAccessible::isActive()) {
        if (hasSelectedText()) {
            QAccessibleTextSelectionEvent event(this, SelStart, SelEnd);
            event.setCursorPosition(Cursor);
            QAccessible::updateAccessibility(&event);
        } else {
            QAccessibleTextCursorEvent event(this, Cursor);
            QAccessible::updateAccessibility(&event);
        }
    }
}

// The first strong character decides, as QString::isRightToLeft does; only a change before it
// makes the text be read again.
void TEdit::UpdateDirection()
{
    const bool before = RightToLeft;
    RightToLeft = false;
    FirstStrong = int(Content.size());
    for (int i = 0; i < Content.size(); ++i) {
        const QChar c = Content.at(i);
        char32_t ucs4 = c.unicode();
        if (c.isHighSurrogate() && i + 1 < Content.size() && Content.at(i + 1).isLowSurrogate()) {
            ucs4 = QChar::surrogateToUcs4(c, Content.at(i + 1));
            ++i;
        } else if (c.isSurrogate()) {
            // A lone half is read as U+FFFD, which is neutral; on its own its class would be L.
            continue;
        }
        const QChar::Direction direction = QChar::direction(ucs4);
        if (direction == QChar::DirL || direction == QChar::DirR || direction == QChar::DirAL) {
            RightToLeft = direction != QChar::DirL;
            FirstStrong = ucs4 > 0xFFFF ? i - 1 : i;
            break;
        }
    }
    if (RightToLeft != before)
        WindowMoves = true;
}

void TEdit::CommitPreedit()
{
    if (Preedit.isEmpty())
        return;
    QGuiApplication::inputMethod()->commit();
    if (Preedit.isEmpty())
        return;
    Preedit.clear();
    PreeditCursor = 0;
    PreeditFormats.clear();
    LayoutDirty = true;
}

// ---- Caret moves over the text; characters from the laid-out window, words over the text

int TEdit::NextCursorPosition(int position) const
{
    EnsureLayout();
    return WindowStart + Layout.nextCursorPosition(position - WindowStart);
}

int TEdit::PreviousCursorPosition(int position) const
{
    EnsureLayout();
    return WindowStart + Layout.previousCursorPosition(position - WindowStart);
}

// QTextLayout's word moves: a run of word separators or of other characters, then blanks.
bool TEdit::AtWordSeparator(int position) const
{
    return TextEditingRules::IsWordSeparator(Content.at(position));
}

bool TEdit::AtWhiteSpace(int position) const
{
    const QChar c = Content.at(position);
    return ShownAsBlank(c) || c.isSpace();
}

int TEdit::NextWordPosition(int position) const
{
    const int size = int(Content.size());
    if (position < 0 || position >= size)
        return position;
    if (AtWordSeparator(position)) {
        ++position;
        while (position < size && AtWordSeparator(position))
            ++position;
    } else {
        while (position < size && !AtWhiteSpace(position) && !AtWordSeparator(position))
            ++position;
    }
    while (position < size && AtWhiteSpace(position))
        ++position;
    return position;
}

int TEdit::PreviousWordPosition(int position) const
{
    if (position <= 0 || position > Content.size())
        return position;
    while (position > 0 && AtWhiteSpace(position - 1))
        --position;
    if (position > 0 && AtWordSeparator(position - 1)) {
        --position;
        while (position > 0 && AtWordSeparator(position - 1))
            --position;
    } else {
        while (position > 0 && !AtWhiteSpace(position - 1) && !AtWordSeparator(position - 1))
            --position;
    }
    return position;
}

void TEdit::SelectWordAt(int position)
{
    const int next = std::min(position + 1, int(Content.size()));
    const int start = PreviousWordPosition(next);
    MoveCursor(start, false);
    int end = NextWordPosition(start);
    while (end > position && Content.at(end - 1).isSpace())
        --end;
    MoveCursor(end, true);
}

// ---- The laid-out window

void TEdit::RememberScreenPosition(int position)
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
    const bool leftwards = before != RightToLeft;
    if (std::abs(position - edge) > MeasuredReach) {
        ReferenceScreenX = leftwards ? -FarAway : FarAway;
        return;
    }
    const QString between
        = before ? Content.mid(position, edge - position) : Content.mid(edge, position - edge);
    const int distance = qRound(QFontMetricsF(font()).horizontalAdvance(between));
    const int edgeX = qRound(Layout.lineAt(0).cursorToX(edge - WindowStart)) - HScroll;
    ReferenceScreenX = leftwards ? edgeX - distance : edgeX + distance;
}

// A window never starts or ends inside a surrogate pair or a letter with its marks.
int TEdit::ClusterEdge(int position, bool forward) const
{
    return int(GraphemeEdge(Content, position, forward, LongestCluster));
}

// The nearest place at or beyond position where the window may end without changing how the
// line's directions are laid out: between two letters of the line's own direction. A run of the
// other direction cut by the window would be laid out as if it were shorter, which moves the
// text on its other side by the width of the part left out. Where there is no such place within
// reach the cut stays at position.
int TEdit::BidiEdge(int position, bool forward) const
{
    const int size = int(Content.size());
    const auto ownDirection = [this](int at, bool before) {
        if (at <= 0 || at >= Content.size() + (before ? 1 : 0))
            return false;
        char32_t c = Content.at(before ? at - 1 : at).unicode();
        if (before && QChar::isLowSurrogate(c) && at >= 2 && Content.at(at - 2).isHighSurrogate())
            c = QChar::surrogateToUcs4(Content.at(at - 2), Content.at(at - 1));
        else if (!before && QChar::isHighSurrogate(c) && at + 1 < Content.size()
            && Content.at(at + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(Content.at(at), Content.at(at + 1));
        const QChar::Direction direction = QChar::direction(c);
        return RightToLeft ? direction == QChar::DirR || direction == QChar::DirAL : direction == QChar::DirL;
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
int TEdit::BracketEdge(bool forward) const
{
    const auto type = [this](int at) {
        return u_getIntPropertyValue(Content.at(at).unicode(), UCHAR_BIDI_PAIRED_BRACKET_TYPE);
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
         at >= 0 && at < Content.size() && taken < reach && unpaired > 0; at -= step, ++taken) {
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

void TEdit::BuildLayout() const
{
    QString shown = Content.mid(WindowStart, WindowEnd - WindowStart);
    for (QChar &c : shown) {
        if (ShownAsBlank(c))
            c = u' ';
    }
    Layout.clearLayout();
    Layout.setText(shown);
    Layout.setFont(font());
    QTextOption option;
    option.setTextDirection(RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    Layout.setTextOption(option);
    if (!Preedit.isEmpty()) {
        Layout.setPreeditArea(Cursor - WindowStart, Preedit);
        QList<QTextLayout::FormatRange> formats = PreeditFormats;
        for (QTextLayout::FormatRange &range : formats)
            range.start += Cursor - WindowStart;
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
    const int cutOff = RightToLeft ? int(Content.size()) - WindowEnd : WindowStart;
    if (cutOff > 0 && cutOff <= MeasuredReach && Preedit.isEmpty() && WindowEnd > WindowStart) {
        const int next = RightToLeft ? Layout.previousCursorPosition(WindowEnd - WindowStart)
                                     : Layout.nextCursorPosition(0);
        const QString measured
            = RightToLeft ? Content.mid(WindowStart + next) : Content.left(WindowStart + next);
        const qreal left = QFontMetricsF(font()).horizontalAdvance(measured) - line.cursorToX(next);
        line.setPosition(QPointF(left - std::floor(left), 0));
    }
    Ascent = qRound(line.ascent());
    // The height of the fonts that the text uses, fallbacks included, as QLineEdit measures it;
    // the line's own height leaves out the fallbacks'.
    TextHeight
        = fontMetrics().boundingRect(Content.mid(WindowStart, WindowEnd - WindowStart) + Preedit).height();
}

// A window of the text around the caret; the remembered screen position stays where it was.
void TEdit::PlaceWindow() const
{
    const int size = int(Content.size());
    if (size <= 2 * WindowSpan) {
        // A text no longer than a window is laid out whole, as QLineEdit lays it out: a cut
        // would move the glyphs after it by the part of a pixel that the text before it takes.
        WindowStart = 0;
        WindowEnd = size;
    } else {
        WindowStart = BidiEdge(ClusterEdge(std::max(0, Cursor - WindowSpan), false), false);
        WindowEnd = BidiEdge(ClusterEdge(std::min(size, Cursor + WindowSpan), true), true);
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
    } else if (LeftEndShown && LaidOutRightToLeft != RightToLeft) {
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
    } else if ((ReferencePos < WindowStart) != RightToLeft) {
        HScroll = cix - width + 1;
    } else {
        HScroll = cix;
    }
}

void TEdit::EnsureLayout() const
{
    if (!LayoutDirty)
        return;
    const int size = int(Content.size());
    const bool nearCut = (WindowStart > 0 && Cursor - WindowStart < WindowMargin)
        || (WindowEnd < size && WindowEnd - Cursor < WindowMargin);
    const bool cutShort = size <= 2 * WindowSpan && (WindowStart > 0 || WindowEnd < size);
    if (WindowMoves || nearCut || cutShort || Cursor < WindowStart || Cursor > WindowEnd
        || WindowEnd - WindowStart > LargestWindow || BracketEdge(false) != WindowStart
        || BracketEdge(true) != WindowEnd)
        PlaceWindow();
    else
        BuildLayout();
    UpdateScroll();
    if (VisiblePartPassesCut()) {
        ReferencePos = Cursor;
        ReferenceScreenX = CursorX() - HScroll;
        PlaceWindow();
        UpdateScroll();
    }
    CursorScreenX = CursorX() - HScroll;
    LayoutDirty = false;
    WindowMoves = false;
    LeftEndShown = HoldsLeftEnd();
    LaidOutRightToLeft = RightToLeft;
    ReferencePos = -1;
}

// QLineEdit's scrolling rules, with the window's width standing for the text's where the
// window holds the whole text. QLineEdit applies them once on every paint, and the blinking
// caret repaints it, so what stays on its screen is where they come to rest, after at most
// three rounds.
void TEdit::UpdateScroll() const
{
    for (int round = 0; round < 4; ++round) {
        const int before = HScroll;
        ApplyScrollRules();
        if (HScroll == before)
            break;
    }
}

void TEdit::ApplyScrollRules() const
{
    const int width = LineRect().width();
    const int cix = CursorX();
    const int widthUsed = qRound(Layout.lineAt(0).naturalTextWidth()) + 1;
    const bool whole = WindowStart == 0 && WindowEnd == Content.size();
    if (whole && widthUsed <= width)
        HScroll = RightToLeft ? widthUsed - width + 1 : 0;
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
bool TEdit::HoldsLeftEnd() const
{
    return RightToLeft ? WindowEnd == Content.size() : WindowStart == 0;
}

// Whether the box would show past an edge of the window that is not an end of the text.
bool TEdit::VisiblePartPassesCut() const
{
    const bool cutAtStart = WindowStart > 0;
    const bool cutAtEnd = WindowEnd < Content.size();
    const bool cutLeft = RightToLeft ? cutAtEnd : cutAtStart;
    const bool cutRight = RightToLeft ? cutAtStart : cutAtEnd;
    const int widthUsed = qRound(Layout.lineAt(0).naturalTextWidth()) + 1;
    return (cutLeft && HScroll < 0) || (cutRight && HScroll + LineRect().width() > widthUsed);
}

int TEdit::CursorX() const
{
    return qRound(Layout.lineAt(0).cursorToX(Cursor - WindowStart));
}

int TEdit::XToPos(int x) const
{
    EnsureLayout();
    const int inLayout = x - LineRect().x() + HScroll;
    return WindowStart + Layout.lineAt(0).xToCursor(inLayout, QTextLine::CursorBetweenCharacters);
}

void TEdit::InitStyleOption(QStyleOptionFrame *option) const
{
    option->initFrom(this);
    option->rect = contentsRect();
    option->lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, this);
    option->midLineWidth = 0;
    option->state |= QStyle::State_Sunken;
    option->features = QStyleOptionFrame::None;
}

// The line of text inside the frame, placed as QLineEdit places it.
QRect TEdit::LineRect() const
{
    QStyleOptionFrame panel;
    InitStyleOption(&panel);
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    const int height = std::max(TextHeight, fontMetrics().height());
    const int top = r.y() + (r.height() - height + 1) / 2;
    return { r.x() + HorizontalMargin, top, r.width() - 2 * HorizontalMargin, height };
}

QRect TEdit::cursorRect() const
{
    EnsureLayout();
    const QTextLine line = Layout.lineAt(0);
    const int cursor = Cursor - WindowStart + (Preedit.isEmpty() ? 0 : PreeditCursor);
    const int cix = qRound(line.cursorToX(cursor));
    QStyleOptionFrame panel;
    InitStyleOption(&panel);
    const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this);
    const QRect lineRect = LineRect();
    const QPoint origin = lineRect.topLeft() - QPoint(HScroll, Ascent - fontMetrics().ascent());
    return QRect(cix - 5, 0, width + 9, qRound(line.height()) + 1).translated(origin);
}

QRect TEdit::CharacterRect(int position) const
{
    EnsureLayout();
    if (position < WindowStart || position >= WindowEnd)
        return {};
    const QTextLine line = Layout.lineAt(0);
    const qreal x1 = line.cursorToX(position - WindowStart);
    const qreal x2 = line.cursorToX(NextCursorPosition(position) - WindowStart);
    const QRect lineRect = LineRect();
    const QPoint origin = lineRect.topLeft() - QPoint(HScroll, Ascent - fontMetrics().ascent());
    return QRect(qRound(std::min(x1, x2)), 0, qRound(std::abs(x2 - x1)), qRound(line.height()))
        .translated(origin);
}

int TEdit::PositionAt(QPoint point) const
{
    if (!rect().contains(point))
        return -1;
    return XToPos(point.x());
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
    const int start = std::max(SelStart, WindowStart);
    const int end = std::min(SelEnd, WindowEnd);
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
        const int cursor = Cursor - WindowStart + (Preedit.isEmpty() ? 0 : PreeditCursor);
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
    const int size = int(Content.size());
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
        setSelection(Cursor, size);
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
            MoveCursor(SelEnd, false);
        else
            CursorForward(false, forward);
    } else if (event == QKeySequence::SelectNextChar) {
        CursorForward(true, forward);
    } else if (event == QKeySequence::MoveToPreviousChar) {
        if (hasSelectedText() && x11Scheme)
            MoveCursor(SelStart, false);
        else
            CursorForward(false, -forward);
    } else if (event == QKeySequence::SelectPreviousChar) {
        CursorForward(true, -forward);
    } else if (event == QKeySequence::MoveToNextWord) {
        MoveCursor(RightToLeft ? PreviousWordPosition(Cursor) : NextWordPosition(Cursor), false);
    } else if (event == QKeySequence::MoveToPreviousWord) {
        MoveCursor(RightToLeft ? NextWordPosition(Cursor) : PreviousWordPosition(Cursor), false);
    } else if (event == QKeySequence::SelectNextWord) {
        MoveCursor(RightToLeft ? PreviousWordPosition(Cursor) : NextWordPosition(Cursor), true);
    } else if (event == QKeySequence::SelectPreviousWord) {
        MoveCursor(RightToLeft ? NextWordPosition(Cursor) : PreviousWordPosition(Cursor), true);
    } else if (event == QKeySequence::Delete) {
        Delete();
    } else if (event == QKeySequence::DeleteEndOfWord) {
        MoveCursor(NextWordPosition(Cursor), true);
        Delete();
    } else if (event == QKeySequence::DeleteStartOfWord) {
        // A word move that selects nothing (at the start, or back to the anchor of a selection)
        // deletes nothing: Delete() would take the character after the caret.
        MoveCursor(PreviousWordPosition(Cursor), true);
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
            MoveCursor(PreviousWordPosition(Cursor), true);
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
        MoveCursor(rightToLeft ? 0 : int(Content.size()), true);
    else if (threshold > 0 && position.y() + threshold < PressY)
        MoveCursor(rightToLeft ? int(Content.size()) : 0, true);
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
        return Cursor;
    return Cursor == SelStart ? SelEnd : SelStart;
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
    const bool whole = SelStart == 0 && SelEnd == Content.size();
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
            { !Content.isEmpty() && hasSelectedText(),
                [this] {
                    DeleteSelected();
                } },
            { !Content.isEmpty() && !whole, [this] {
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
        RemoveSelectedText();
    RememberScreenPosition(Cursor);
    const int size = int(Content.size());
    int caret = Cursor;
    if (event->replacementStart() <= 0)
        caret += int(event->commitString().size())
            - std::min(-event->replacementStart(), event->replacementLength());
    Cursor = std::clamp(Cursor + event->replacementStart(), 0, size);
    if (event->replacementLength() > 0) {
        SelStart = Cursor;
        SelEnd = std::min(SelStart + event->replacementLength(), size);
        RemoveSelectedText();
    }
    if (!event->commitString().isEmpty())
        InternalInsert(event->commitString());
    Cursor = std::clamp(caret, 0, int(Content.size()));
    for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
        if (attribute.type != QInputMethodEvent::Selection)
            continue;
        Cursor = std::clamp(attribute.start + attribute.length, 0, int(Content.size()));
        if (attribute.length != 0) {
            SelStart = std::clamp(attribute.start, 0, int(Content.size()));
            SelEnd = Cursor;
            if (SelEnd < SelStart)
                std::swap(SelStart, SelEnd);
        } else {
            SelStart = SelEnd = 0;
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
    const int from = ClusterEdge(std::max(0, Cursor - NeighbourhoodSize), false);
    const int to = ClusterEdge(std::min(int(Content.size()), Cursor + NeighbourhoodSize), true);
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled();
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle:
        return cursorRect();
    case Qt::ImFont:
        return font();
    case Qt::ImAbsolutePosition:
        return Cursor;
    case Qt::ImCursorPosition:
        return Cursor - from;
    case Qt::ImSurroundingText:
        return Content.mid(from, to - from);
    case Qt::ImCurrentSelection:
        return selectedText();
    case Qt::ImMaximumTextLength:
        return std::numeric_limits<int>::max();
    case Qt::ImAnchorPosition:
        if (!hasSelectedText())
            return Cursor - from;
        return std::clamp(SelStart == Cursor ? SelEnd : SelStart, from, to) - from;
    case Qt::ImReadOnly:
        return false;
    case Qt::ImTextBeforeCursor:
        return Content.mid(from, Cursor - from);
    case Qt::ImTextAfterCursor:
        return Content.mid(Cursor, to - Cursor);
    default:
        return QWidget::inputMethodQuery(query);
    }
}

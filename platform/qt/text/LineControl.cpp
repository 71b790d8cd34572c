#include "LineControl.h"

#include "GraphemeEdge.h"
#include "TEdit.h"
#include "TextEditingRules.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>

// ---- The model: text, selection, undo commands and word moves

// QLineEdit draws these as blanks, so that fonts without their glyphs draw no boxes.
bool LineControl::ShownAsBlank(QChar c)
{
    return (c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
        || c == QChar::ObjectReplacementCharacter;
}

QString LineControl::SelectedText() const
{
    return HasSelectedText() ? Content.mid(SelStart, SelEnd - SelStart) : QString();
}

void LineControl::ClearHistory()
{
    History.clear();
    UndoState = 0;
    SeparatorPending = false;
}

void LineControl::AddCommand(Command command)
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

// QTextLayout's word moves: a run of word separators or of other characters, then blanks.
bool LineControl::AtWordSeparator(int position) const
{
    return TextEditingRules::IsWordSeparator(Content.at(position));
}

bool LineControl::AtWhiteSpace(int position) const
{
    const QChar c = Content.at(position);
    return ShownAsBlank(c) || c.isSpace();
}

int LineControl::NextWordPosition(int position) const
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

int LineControl::PreviousWordPosition(int position) const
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

void LineControl::SetText(const QString &text)
{
    SelStart = SelEnd = 0;
    Content = text;
    ClearHistory();
    Cursor = int(Content.size());
}

void LineControl::SelectAll()
{
    // As QLineEdit, which moves the caret from the start to the end: a group of typing ends
    // here, even where the caret was at the end already.
    if (!Content.isEmpty())
        Separate();
    SelStart = 0;
    SelEnd = int(Content.size());
    Changes.CaretMoving();
    Cursor = SelEnd;
}

void LineControl::Deselect()
{
    SelStart = SelEnd = 0;
}

bool LineControl::SetSelection(int start, int length)
{
    const int size = int(Content.size());
    if (start < 0 || start > size)
        return false;
    Changes.CaretMoving();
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
    return true;
}

void LineControl::MoveCursor(int position, bool mark)
{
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
    Changes.CaretMoving();
    Cursor = position;
}

void LineControl::Backspace()
{
    if (HasSelectedText()) {
        RemoveSelectedText();
    } else if (Cursor > 0) {
        Changes.CaretMoving();
        --Cursor;
        if (Cursor > 0 && Content.at(Cursor).isLowSurrogate() && Content.at(Cursor - 1).isHighSurrogate()) {
            DeleteCharacter(true);
            --Cursor;
        }
        DeleteCharacter(true);
    }
}

void LineControl::Delete(int end)
{
    if (HasSelectedText()) {
        RemoveSelectedText();
    } else {
        for (int n = end - Cursor; n > 0; --n)
            DeleteCharacter(false);
    }
}

void LineControl::Insert(const QString &text)
{
    if (HasSelectedText())
        AddCommand({ CommandType::SetSelection, Cursor, {}, SelStart, SelEnd });
    if (text.isEmpty())
        return;
    Changes.Inserting(Cursor, text);
    InsertAt(Cursor, text);
    AddCommand({ CommandType::Insert, Cursor, text });
    Cursor += int(text.size());
}

void LineControl::DeleteCharacter(bool wasBackspace)
{
    if (Cursor >= Content.size())
        return;
    if (HasSelectedText())
        AddCommand({ CommandType::SetSelection, Cursor, {}, SelStart, SelEnd });
    AddCommand({ wasBackspace ? CommandType::Remove : CommandType::Delete, Cursor, Content.mid(Cursor, 1) });
    Changes.Removing(Cursor, 1);
    RemoveAt(Cursor, 1);
}

void LineControl::RemoveSelectedText()
{
    if (SelStart >= SelEnd || SelEnd > Content.size())
        return;
    Separate();
    AddCommand({ CommandType::SetSelection, Cursor, {}, SelStart, SelEnd });
    const bool cursorInside = SelStart <= Cursor && Cursor < SelEnd;
    const int length = SelEnd - SelStart;
    AddCommand({ cursorInside ? CommandType::DeleteSelection : CommandType::RemoveSelection, SelStart,
        Content.mid(SelStart, length) });
    Changes.Removing(SelStart, length);
    RemoveAt(SelStart, length);
    if (Cursor > SelStart)
        Cursor -= std::min(Cursor, SelEnd) - SelStart;
    SelStart = SelEnd = 0;
}

// Undo and redo walk the history as QLineEdit does and stop at the same places; a command here
// stands for a run of its single-character ones, which leave the caret where the run's last
// one would.
void LineControl::Undo()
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

void LineControl::Redo()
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

void LineControl::RestoreSelection(const Command &command)
{
    SelStart = command.SelStart;
    SelEnd = command.SelEnd;
    Changes.CaretMoving();
    Cursor = command.Pos;
}

void LineControl::InsertAt(int position, const QString &text)
{
    Changes.TextChanging(position, 0, int(text.size()));
    Content.insert(position, text);
}

void LineControl::RemoveAt(int position, int length)
{
    Changes.TextChanging(position, length, 0);
    Content.remove(position, length);
}

// ---- The widget's text and selection, through the model

void TEdit::setText(const QString &text)
{
    EnsureLayout();
    RememberScreenPosition(0);
    const QString old = Line.Content;
    Preedit.clear();
    PreeditFormats.clear();
    Line.SetText(text);
    UpdateDirection();
    WindowMoves = true;
    if (QAccessible::isActive()) {
        if (!old.isEmpty()) {
            QAccessibleTextRemoveEvent event(this, 0, TextEditingRules::Excerpt(old, 0, int(old.size())));
            QAccessible::updateAccessibility(&event);
        }
        if (!Line.Content.isEmpty()) {
            QAccessibleTextInsertEvent event(
                this, 0, TextEditingRules::Excerpt(Line.Content, 0, int(Line.Content.size())));
            event.setCursorPosition(Line.Cursor);
            QAccessible::updateAccessibility(&event);
        }
    }
    FinishChange();
}

void TEdit::insert(const QString &text)
{
    EnsureLayout();
    Line.RemoveSelectedText();
    Line.Insert(text);
    FinishChange();
}

void TEdit::selectAll()
{
    EnsureLayout();
    CommitPreedit();
    Line.SelectAll();
    FinishChange();
}

void TEdit::deselect()
{
    EnsureLayout();
    Line.Deselect();
    FinishChange();
}

void TEdit::setSelection(int start, int length)
{
    EnsureLayout();
    CommitPreedit();
    if (Line.SetSelection(start, length))
        FinishChange();
}

void TEdit::setCursorPosition(int position)
{
    EnsureLayout();
    if (position <= Line.Content.size())
        MoveCursor(std::max(0, position), false);
}

void TEdit::undo()
{
    EnsureLayout();
    CommitPreedit();
    Line.Undo();
    FinishChange();
}

void TEdit::redo()
{
    EnsureLayout();
    CommitPreedit();
    Line.Redo();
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
        Line.Separate();
        Line.RemoveSelectedText();
        Line.Insert(clip);
        Line.Separate();
        FinishChange();
    }
}

void TEdit::DeleteSelected()
{
    EnsureLayout();
    if (!hasSelectedText())
        return;
    Line.RemoveSelectedText();
    Line.Separate();
    FinishChange();
}

// ---- The widget's edits: the model changes, then the widget follows

void TEdit::MoveCursor(int position, bool mark)
{
    CommitPreedit();
    Line.MoveCursor(position, mark);
    FinishChange();
}

void TEdit::CursorForward(bool mark, int steps)
{
    MoveCursor(steps > 0 ? NextCursorPosition(Line.Cursor) : PreviousCursorPosition(Line.Cursor), mark);
}

void TEdit::Backspace()
{
    Line.Backspace();
    FinishChange();
}

void TEdit::Delete()
{
    // The cluster after the caret ends where the laid-out window says; it is laid out only for
    // that, as a layout may move the window.
    Line.Delete(hasSelectedText() ? Line.Cursor : NextCursorPosition(Line.Cursor));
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

void TEdit::Removing(int position, int length)
{
    if (QAccessible::isActive()) {
        QAccessibleTextRemoveEvent event(
            this, position, TextEditingRules::Excerpt(Line.Content, position, length));
        QAccessible::updateAccessibility(&event);
    }
}

void TEdit::FinishChange()
{
    if (FirstStrong < 0)
        UpdateDirection();
    Line.Cursor = std::clamp(Line.Cursor, 0, int(Line.Content.size()));
    LayoutDirty = true;
    UpdateCursorVisible();
    update();
    // An input method's window follows the caret.
    updateMicroFocus();
    if (QAccessible::isActive()) {
        if (hasSelectedText()) {
            QAccessibleTextSelectionEvent event(this, Line.SelStart, Line.SelEnd);
            event.setCursorPosition(Line.Cursor);
            QAccessible::updateAccessibility(&event);
        } else {
            QAccessibleTextCursorEvent event(this, Line.Cursor);
            QAccessible::updateAccessibility(&event);
        }
    }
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

// ---- Words

void TEdit::SelectWordAt(int position)
{
    const int next = std::min(position + 1, int(Line.Content.size()));
    const int start = Line.PreviousWordPosition(next);
    MoveCursor(start, false);
    int end = Line.NextWordPosition(start);
    while (end > position && Line.Content.at(end - 1).isSpace())
        --end;
    MoveCursor(end, true);
}

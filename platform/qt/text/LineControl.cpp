#include "LineControl.h"

#include "TextEditingRules.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>

#include <algorithm>

// QLineEdit draws these as blanks, so that fonts without their glyphs draw no boxes.
bool LineControl::ShownAsBlank(QChar c)
{
    return (c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
        || c == QChar::ObjectReplacementCharacter;
}

int LineControl::Anchor() const
{
    if (!HasSelectedText())
        return CursorPosition;
    return CursorPosition == SelStart ? SelEnd : SelStart;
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
        const int caret = command.Type == CommandType::Insert ? CursorPosition + 1 : CursorPosition;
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
    PreeditText.clear();
    PreeditLook.clear();
    SelStart = SelEnd = 0;
    Content = text;
    ClearHistory();
    CursorPosition = int(Content.size());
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
    CursorPosition = SelEnd;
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
        CursorPosition = SelEnd;
    } else if (length < 0) {
        SelStart = std::max(start + length, 0);
        SelEnd = start;
        CursorPosition = SelStart;
    } else {
        SelStart = SelEnd = 0;
        CursorPosition = start;
    }
    return true;
}

void LineControl::MoveCursor(int position, bool mark)
{
    if (position != CursorPosition)
        Separate();
    if (mark) {
        int anchor = CursorPosition;
        if (SelEnd > SelStart && CursorPosition == SelStart)
            anchor = SelEnd;
        else if (SelEnd > SelStart && CursorPosition == SelEnd)
            anchor = SelStart;
        SelStart = std::min(anchor, position);
        SelEnd = std::max(anchor, position);
    } else {
        SelStart = SelEnd = 0;
    }
    Changes.CaretMoving();
    CursorPosition = position;
}

void LineControl::Backspace()
{
    if (HasSelectedText()) {
        RemoveSelectedText();
    } else if (CursorPosition > 0) {
        Changes.CaretMoving();
        --CursorPosition;
        if (CursorPosition > 0 && Content.at(CursorPosition).isLowSurrogate()
            && Content.at(CursorPosition - 1).isHighSurrogate()) {
            DeleteCharacter(true);
            --CursorPosition;
        }
        DeleteCharacter(true);
    }
}

void LineControl::Delete(int end)
{
    if (HasSelectedText()) {
        RemoveSelectedText();
    } else {
        for (int n = end - CursorPosition; n > 0; --n)
            DeleteCharacter(false);
    }
}

void LineControl::Insert(const QString &text)
{
    if (HasSelectedText())
        AddCommand({ CommandType::SetSelection, CursorPosition, {}, SelStart, SelEnd });
    if (text.isEmpty())
        return;
    Changes.Inserting(CursorPosition, text);
    InsertAt(CursorPosition, text);
    AddCommand({ CommandType::Insert, CursorPosition, text });
    CursorPosition += int(text.size());
}

void LineControl::DeleteCharacter(bool wasBackspace)
{
    if (CursorPosition >= Content.size())
        return;
    if (HasSelectedText())
        AddCommand({ CommandType::SetSelection, CursorPosition, {}, SelStart, SelEnd });
    AddCommand({ wasBackspace ? CommandType::Remove : CommandType::Delete, CursorPosition,
        Content.mid(CursorPosition, 1) });
    Changes.Removing(CursorPosition, 1);
    RemoveAt(CursorPosition, 1);
}

void LineControl::RemoveSelectedText()
{
    if (SelStart >= SelEnd || SelEnd > Content.size())
        return;
    Separate();
    AddCommand({ CommandType::SetSelection, CursorPosition, {}, SelStart, SelEnd });
    const bool cursorInside = SelStart <= CursorPosition && CursorPosition < SelEnd;
    const int length = SelEnd - SelStart;
    AddCommand({ cursorInside ? CommandType::DeleteSelection : CommandType::RemoveSelection, SelStart,
        Content.mid(SelStart, length) });
    Changes.Removing(SelStart, length);
    RemoveAt(SelStart, length);
    if (CursorPosition > SelStart)
        CursorPosition -= std::min(CursorPosition, SelEnd) - SelStart;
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
            CursorPosition = command.Pos;
            break;
        case CommandType::SetSelection:
            RestoreSelection(command);
            break;
        case CommandType::Remove:
        case CommandType::RemoveSelection:
            InsertAt(command.Pos, command.Text);
            CursorPosition = command.Pos + length;
            break;
        case CommandType::Delete:
        case CommandType::DeleteSelection:
            InsertAt(command.Pos, command.Text);
            CursorPosition = command.Pos;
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
    KeepCursorInText();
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
            CursorPosition = command.Pos + int(command.Text.size());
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
            CursorPosition = command.Pos;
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
    KeepCursorInText();
}

// A separator records QLineEdit's caret after the first character that its group inserts, which
// a redo restores beyond the end of the text; ours stays in the text.
void LineControl::KeepCursorInText()
{
    CursorPosition = std::clamp(CursorPosition, 0, int(Content.size()));
}

void LineControl::RestoreSelection(const Command &command)
{
    SelStart = command.SelStart;
    SelEnd = command.SelEnd;
    Changes.CaretMoving();
    CursorPosition = command.Pos;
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

// ---- Input methods: the commit string goes into the text, the pre-edit text is kept beside it

void LineControl::ProcessInputMethodEvent(const QInputMethodEvent &event)
{
    const bool gettingInput = !event.commitString().isEmpty() || event.preeditString() != PreeditText
        || event.replacementLength() > 0;
    if (gettingInput)
        RemoveSelectedText();
    Changes.CaretMoving();
    const int size = int(Content.size());
    int caret = CursorPosition;
    if (event.replacementStart() <= 0)
        caret += int(event.commitString().size())
            - std::min(-event.replacementStart(), event.replacementLength());
    CursorPosition = std::clamp(CursorPosition + event.replacementStart(), 0, size);
    if (event.replacementLength() > 0) {
        SelStart = CursorPosition;
        SelEnd = std::min(SelStart + event.replacementLength(), size);
        RemoveSelectedText();
    }
    if (!event.commitString().isEmpty())
        Insert(event.commitString());
    CursorPosition = std::clamp(caret, 0, int(Content.size()));
    for (const QInputMethodEvent::Attribute &attribute : event.attributes()) {
        if (attribute.type != QInputMethodEvent::Selection)
            continue;
        CursorPosition = std::clamp(attribute.start + attribute.length, 0, int(Content.size()));
        if (attribute.length != 0) {
            SelStart = std::clamp(attribute.start, 0, int(Content.size()));
            SelEnd = CursorPosition;
            if (SelEnd < SelStart)
                std::swap(SelStart, SelEnd);
        } else {
            SelStart = SelEnd = 0;
        }
    }
    PreeditText = event.preeditString();
    PreeditCaret = int(PreeditText.size());
    CursorHidden = false;
    PreeditLook.clear();
    for (const QInputMethodEvent::Attribute &attribute : event.attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            PreeditCaret = attribute.start;
            CursorHidden = attribute.length == 0;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            if (format.isValid())
                PreeditLook.append({ attribute.start, attribute.length, format });
        }
    }
}

bool LineControl::CommitPreedit()
{
    if (PreeditText.isEmpty())
        return false;
    // The input method may commit the text with an event of its own.
    QGuiApplication::inputMethod()->commit();
    if (PreeditText.isEmpty())
        return false;
    PreeditText.clear();
    PreeditCaret = 0;
    PreeditLook.clear();
    return true;
}

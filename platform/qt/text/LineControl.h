#pragma once

// The line edit's model, as QWidgetLineControl is QLineEdit's: the text, the caret and the
// selection, QLineEdit's undo commands and its word moves. TEdit owns one; it lays the text out
// around the caret, paints it, and turns keys, clicks and input methods into changes of it.

#include <QString>

#include <vector>

class LineControl
{
public:
    // What the widget is told of the model's changes, each before it is made.
    class Listener
    {
    public:
        // Every change of the text: removed units taken out at position, inserted put in there.
        virtual void TextChanging(int position, int removed, int inserted) = 0;
        // The caret is about to move from where it stands.
        virtual void CaretMoving() = 0;
        // An edit, not an undo or a redo, puts text in or takes it out.
        virtual void Inserting(int position, const QString &text) = 0;
        virtual void Removing(int position, int length) = 0;

    protected:
        ~Listener() = default;
    };

    LineControl(const QString &text, Listener &changes)
        : Content(text)
        , Cursor(int(text.size()))
        , Changes(changes)
    { }

    bool HasSelectedText() const { return SelStart < SelEnd; }

    QString SelectedText() const;

    bool IsUndoAvailable() const { return UndoState > 0; }

    bool IsRedoAvailable() const { return UndoState < int(History.size()); }

    // QLineEdit draws these as blanks, and its word moves take them as blanks.
    static bool ShownAsBlank(QChar c);
    // QTextLayout's word moves: a run of word separators or of other characters, then blanks.
    int NextWordPosition(int position) const;
    int PreviousWordPosition(int position) const;

    // The kinds of QLineEdit's undo history, in its order: undo and redo stop between kinds the
    // way it does. Runs of one kind that follow each other are kept as one command.
    enum class CommandType {
        Separator,
        Insert,
        Remove,
        Delete,
        RemoveSelection,
        DeleteSelection,
        SetSelection
    };

    struct Command
    {
        CommandType Type;
        int Pos;
        QString Text;
        int SelStart = 0;
        int SelEnd = 0;
    };

    // Records a command after the last one undone, joined to the one before where QLineEdit
    // joins them; a pending separator goes first.
    void AddCommand(Command command);

    // The next command starts a group of its own.
    void Separate() { SeparatorPending = true; }

    void ClearHistory();

    // The text set afresh, with no history, the caret at its end.
    void SetText(const QString &text);
    // The caret and the selection as QLineEdit moves them; SetSelection takes a start in the
    // text and a length that may be negative, and is false for a start outside the text.
    void SelectAll();
    void Deselect();
    bool SetSelection(int start, int length);
    // The caret moved to position, selecting from the selection's far end where mark.
    void MoveCursor(int position, bool mark);

    // QLineEdit's edits: Backspace and Delete up to end (the selection where there is one),
    // text put in at the caret, the character after it taken out (as the
    // run of a Backspace where wasBackspace), the selected text taken out; each recorded in the
    // history.
    void Backspace();
    void Delete(int end);
    void Insert(const QString &text);
    void DeleteCharacter(bool wasBackspace);
    void RemoveSelectedText();
    // Undo and redo walk the history as QLineEdit does and stop at the same places.
    void Undo();
    void Redo();

    QString Content;
    int Cursor = 0;
    int SelStart = 0;
    int SelEnd = 0;

    std::vector<Command> History;
    int UndoState = 0;

private:
    bool AtWordSeparator(int position) const;
    bool AtWhiteSpace(int position) const;

    void RestoreSelection(const Command &command);
    // Every change of the text goes through these two, which tell the widget first.
    void InsertAt(int position, const QString &text);
    void RemoveAt(int position, int length);

    Listener &Changes;
    bool SeparatorPending = false;
};

#pragma once

// The line edit's model, as QWidgetLineControl is QLineEdit's: the text, the caret and the
// selection, the pre-edit text of an input method, QLineEdit's undo commands and its word moves.
// TEdit owns one; it lays the text out around the caret, paints it, and turns keys and clicks
// into calls on it.

#include <QString>
#include <QTextLayout>

#include <vector>

class QInputMethodEvent;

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
        , CursorPosition(int(text.size()))
        , Changes(changes)
    { }

    const QString &Text() const { return Content; }

    int Cursor() const { return CursorPosition; }

    // The selection [SelectionStart, SelectionEnd), both 0 where nothing is selected.
    int SelectionStart() const { return SelStart; }

    int SelectionEnd() const { return SelEnd; }

    bool HasSelectedText() const { return SelStart < SelEnd; }

    // The end of the selection that the caret is not at; the caret where nothing is selected.
    int Anchor() const;

    QString SelectedText() const;

    bool IsUndoAvailable() const { return UndoState > 0; }

    bool IsRedoAvailable() const { return UndoState < int(History.size()); }

    // The input method's text being composed, drawn at the caret and not yet in the text; the
    // caret's place in it, whether the caret is hidden, and how it is drawn.
    const QString &Preedit() const { return PreeditText; }

    int PreeditCursor() const { return PreeditCaret; }

    bool HidesCursor() const { return CursorHidden; }

    const QList<QTextLayout::FormatRange> &PreeditFormats() const { return PreeditLook; }

    // QLineEdit draws these as blanks, and its word moves take them as blanks.
    static bool ShownAsBlank(QChar c);
    // QTextLayout's word moves: a run of word separators or of other characters, then blanks.
    int NextWordPosition(int position) const;
    int PreviousWordPosition(int position) const;

    // The next command starts a group of its own.
    void Separate() { SeparatorPending = true; }

    // The text set afresh, with no history and no pre-edit text, the caret at its end.
    void SetText(const QString &text);
    // The caret and the selection as QLineEdit moves them; SetSelection takes a start in the
    // text and a length that may be negative, and is false for a start outside the text.
    void SelectAll();
    void Deselect();
    bool SetSelection(int start, int length);
    // The caret moved to position, selecting from the selection's far end where mark.
    void MoveCursor(int position, bool mark);

    // QLineEdit's edits: Backspace and Delete up to end (the selection where there is one), text
    // put in at the caret, the selected text taken out; each recorded in the history.
    void Backspace();
    void Delete(int end);
    void Insert(const QString &text);
    void RemoveSelectedText();
    // Undo and redo walk the history as QLineEdit does and stop at the same places.
    void Undo();
    void Redo();

    // An input method's event, as QWidgetLineControl::processInputMethodEvent takes it: the text
    // it replaces and commits, the selection it sets, the pre-edit text and its look.
    void ProcessInputMethodEvent(const QInputMethodEvent &event);
    // Has the input method commit what it composes; true when a pre-edit text was left, which
    // is then dropped.
    bool CommitPreedit();

private:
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
    void ClearHistory();
    // The character after the caret taken out, as the run of a Backspace where wasBackspace.
    void DeleteCharacter(bool wasBackspace);

    bool AtWordSeparator(int position) const;
    bool AtWhiteSpace(int position) const;

    void RestoreSelection(const Command &command);
    void KeepCursorInText();
    // Every change of the text goes through these two, which tell the widget first.
    void InsertAt(int position, const QString &text);
    void RemoveAt(int position, int length);

    QString Content;
    int CursorPosition = 0;
    int SelStart = 0;
    int SelEnd = 0;

    std::vector<Command> History;
    int UndoState = 0;
    bool SeparatorPending = false;

    QString PreeditText;
    int PreeditCaret = -1;
    bool CursorHidden = false;
    QList<QTextLayout::FormatRange> PreeditLook;

    Listener &Changes;
};

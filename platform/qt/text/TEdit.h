#pragma once

// A one-line edit box without a length limit of its own. Its whole text is selected when it
// takes the focus from the keyboard or as its window's first focus (AutoSelect), not from a
// mouse click. Enter is left to the window.
//
// It behaves and looks like QLineEdit, whose names it keeps for the calls it shares with it,
// but its cost does not grow with the text: QLineEdit lays out and draws its whole text on
// every change and cursor blink, which freezes the window on a pasted document. This control
// keeps the whole text but lays out only a window of it around the caret, a few thousand
// pixels beyond the visible part on each side; the window follows the caret. Undo keeps the
// inserted and removed runs, not copies of the text. Text can be dropped on it, not dragged
// out of it (QLineEdit does not either, unless told to).
//
// As Qt divides QLineEdit, the widget owns its model, a LineControl (text, selection, the input
// method's pre-edit text, QLineEdit's undo commands, word moves), and tells it what to do; it
// also owns the LineWindow of the text laid out around the caret, which Qt lacks, tells it of
// the model's changes and asks it where things stand. The widget itself paints, reads keys,
// the mouse, focus, drops, the edit menu and input methods, and tells assistive tools.

#include "LineControl.h"
#include "LineWindow.h"
#include "QtString.h"
#include "TextAccessible.h"

#include <QBasicTimer>
#include <QClipboard>
#include <QWidget>

class QMenu;

class TEdit : public QWidget, public AccessibleTextSource, private LineControl::Listener
{
    Q_OBJECT

public:
    TEdit(QWidget *parent, int left, int top, int width, int height, QStringView text);

    UnicodeString Text() const { return ToUnicodeString(Line.Text()); }

    void SetAccessibleName(QStringView name) { setAccessibleName(name.toString()); }

    QString text() const { return Line.Text(); }

    void setText(const QString &text);
    void insert(const QString &text);
    void selectAll();
    void deselect();
    void setSelection(int start, int length);

    bool hasSelectedText() const { return Line.HasSelectedText(); }

    QString selectedText() const { return Line.SelectedText(); }

    int selectionStart() const { return hasSelectedText() ? Line.SelectionStart() : -1; }

    int selectionEnd() const { return hasSelectedText() ? Line.SelectionEnd() : -1; }

    int cursorPosition() const { return Line.Cursor(); }

    void setCursorPosition(int position);
    void undo();
    void redo();
    void cut();
    void copy() const;
    void paste();

    bool isUndoAvailable() const { return Line.IsUndoAvailable(); }

    bool isRedoAvailable() const { return Line.IsRedoAvailable(); }

    QMenu *createStandardContextMenu();

    QRect cursorRect() const { return Window.CursorRect(); }

    // Removes the selected text, as the context menu's Delete does.
    void DeleteSelected();

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // For the accessible interface: the pixel box of a character and the character at a point,
    // both in widget coordinates; -1 and an empty box outside the laid-out window.
    QRect CharacterRect(int position) const { return Window.CharacterRect(position); }

    int PositionAt(QPoint point) const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // What the accessible interface reads and does.
    const QString &ReaderText() const override { return Line.Text(); }

    qsizetype ReaderCaret() const override { return Line.Cursor(); }

    qsizetype ReaderAnchor() const override;
    void ReaderSelect(qsizetype start, qsizetype end) override;
    void ReaderSetCaret(qsizetype position) override;
    void ReaderReplace(qsizetype from, qsizetype to, const QString &text) override;

    QRect ReaderCharacterRect(qsizetype offset) const override { return CharacterRect(int(offset)); }

    qsizetype ReaderOffsetAt(QPoint point) const override { return PositionAt(point); }

    bool ReaderMultiLine() const override { return false; }

    std::optional<std::pair<qsizetype, qsizetype>> ReaderBoundary(
        qsizetype offset, QAccessible::TextBoundaryType type) const override;

    void SelectWordAt(int position);

    void MoveCursor(int position, bool mark);
    void CursorForward(bool mark, int steps);
    void Backspace();
    void Delete();
    void CommitPreedit();

    // What the model tells of its changes: the window and assistive technology follow them.
    void TextChanging(int position, int removed, int inserted) override
    {
        Window.TextChanging(position, removed, inserted);
    }

    void CaretMoving() override { Window.RememberScreenPosition(Line.Cursor()); }

    void Inserting(int position, const QString &text) override;
    void Removing(int position, int length) override;
    void FinishChange();
    void Paste(QClipboard::Mode mode);
    void CopyTo(QClipboard::Mode mode) const;
    void SetBlinking(bool on);
    void OverrideShortcut(QKeyEvent *event);
    void UpdateCursorVisible();

    LineControl Line;
    // Laid out when first asked, by the queries too.
    mutable LineWindow Window;
    bool Entered = false;

    bool CursorVisible = false;
    bool BlinkOn = true;
    QBasicTimer BlinkTimer;
    QBasicTimer TripleClickTimer;
    int PressY = 0;
    QPoint TripleClickPos;
};

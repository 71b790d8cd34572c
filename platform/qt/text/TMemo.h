#pragma once

// A multi-line edit box: editable, word-wrapped, without scroll bars; Tab moves the focus on.
// Its text is replaced whole through Lines.
//
// The text is held as one string with LF between paragraphs, and nothing else is kept per
// line: the memo lays out only the paragraphs it shows, when it shows them. A paragraph longer
// than MaxBlockLength is laid out in pieces of at most that length, cut after a blank where
// there is one near the end of the piece; a cut shows as a wrap and is no character of the
// text. Drawing, margins and line heights are those of Qt's plain text widget, and keys and
// the mouse act as they do there.
//
// The widget holds the text, the caret and the selection, edits and paints, and tells assistive
// technology; it owns its layout and view (MemoLayout) and its input (MemoInput), as Qt's widget
// owns its document layout and its text control, and forwards Qt's events to them. Undo and redo
// are TextHistory's.

#include "MemoInput.h"
#include "MemoLayout.h"
#include "TMemoStrings.h"
#include "TextAccessible.h"
#include "TextHistory.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QString>

#include <functional>

class QDrag;
class QMenu;
class QMimeData;

class TMemo : public QAbstractScrollArea, public AccessibleTextSource
{
    Q_OBJECT

public:
    // The most UTF-16 units a text may have that is set whole.
    static constexpr qsizetype Capacity = 16 * 1024 * 1024;
    // The longest piece of a paragraph that is laid out at once.
    static constexpr qsizetype MaxBlockLength = 4096;

    TMemo(QWidget *parent, int left, int top, int width, int height, QStringView text);
    ~TMemo() override;

    void SetAccessibleName(QStringView name) { setAccessibleName(name.toString()); }

    // Replaces the whole text; CR LF, CR, LF, U+2029 and U+FDD0/U+FDD1 each end a line, as in
    // Qt's widget. A text equal to the one set last, with no edit since, changes nothing:
    // caret, selection and scroll position stay. A text of more than Capacity UTF-16 units
    // raises EInvalidOperation, and one the memory does not suffice for raises EOutOfMemory;
    // either changes nothing.
    void SetText(const QString &text);

    // The text, lines joined by LF.
    const QString &PlainText() const { return Text; }

    // The caret, the other end of the selection, and the text position of the first line
    // shown; offsets into PlainText().
    qsizetype CaretPosition() const { return Position; }

    qsizetype SelectionAnchor() const { return Anchor; }

    qsizetype FirstVisiblePosition() const;
    void SetSelection(qsizetype anchor, qsizetype position);

    bool IsUndoAvailable() const { return History.IsUndoAvailable(); }

    bool IsRedoAvailable() const { return History.IsRedoAvailable(); }

    // The menu the right mouse button opens; the caller owns it.
    QMenu *createStandardContextMenu();

    TMemoStrings *const Lines = &Strings;

    // Runs a drag of selected text the memo starts and returns what became of it; QDrag::exec
    // when empty. Tests replace it where the platform runs no drag.
    static inline std::function<Qt::DropAction(QDrag &)> RunDrag;

    // What assistive technology reads; offsets into PlainText().
    QRect CharacterRect(qsizetype offset) const;
    qsizetype PositionAt(const QPoint &point) const;
    void ReplaceRange(qsizetype from, qsizetype to, const QString &text);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    bool focusNextPrevChild(bool next) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Text updates up to this length reach assistive technology whole; a larger one is announced
    // as a caret move, and the reader fetches what it reads in pieces.
    static constexpr qsizetype AccessibleTextLimit = 64 * 1024;

    // What the accessible interface reads and does.
    const QString &ReaderText() const override { return Text; }

    qsizetype ReaderCaret() const override { return Position; }

    qsizetype ReaderAnchor() const override { return Anchor; }

    void ReaderSelect(qsizetype start, qsizetype end) override { SetSelection(start, end); }

    void ReaderSetCaret(qsizetype position) override { SetSelection(position, position); }

    void ReaderReplace(qsizetype from, qsizetype to, const QString &text) override
    {
        ReplaceRange(from, to, text);
    }

    QRect ReaderCharacterRect(qsizetype offset) const override { return CharacterRect(offset); }

    qsizetype ReaderOffsetAt(QPoint point) const override { return PositionAt(point); }

    bool ReaderMultiLine() const override { return true; }

    std::optional<std::pair<qsizetype, qsizetype>> ReaderBoundary(
        qsizetype offset, QAccessible::TextBoundaryType type) const override;

    // The input moves the caret and edits the text through the members from here on, as Qt's
    // text control does through its cursor.
    friend class MemoInput;

    using EditKind = TextHistory::EditKind;

    // The caret.
    void MoveCaret(qsizetype position, bool select, bool scroll = true);
    void SelectRange(qsizetype anchor, qsizetype position, bool scroll);

    bool HasSelection() const { return Anchor != Position; }

    qsizetype SelectionStart() const { return std::min(Anchor, Position); }

    qsizetype SelectionEnd() const { return std::max(Anchor, Position); }

    void SelectionChanged(qsizetype oldAnchor, qsizetype oldPosition);
    // The selection as the primary selection, where the platform has one.
    void OfferSelection() const;
    void RestartBlink();
    QMimeData *SelectionMimeData() const;

    // Editing.
    void ReplaceText(qsizetype at, qsizetype length, const QString &text);
    void Replace(qsizetype from, qsizetype to, const QString &inserted, EditKind kind);
    void InsertTyped(const QString &text);
    void DeleteSelection();
    // Moves the selected text to a position of the text as one edit.
    void MoveSelection(qsizetype to);
    void Undo();
    void Redo();
    // After an undo or a redo: the caret where the history put it.
    void ShowStep(qsizetype caret);

    TMemoStrings Strings { *this };
    QString Text;
    qsizetype Anchor = 0;
    qsizetype Position = 0;
    // The x of the caret kept by vertical moves; -1 when it is to be taken afresh.
    qreal VerticalX = -1;
    // The caret's height in the view that Page Up and Page Down keep, while the caret moves by
    // them only.
    qreal PageLastY = 0;
    bool PageLastYValid = false;
    bool EditedSinceSet = false;

    TextHistory History;

    bool CaretShown = false;
    QBasicTimer BlinkTimer;

    MemoLayout Layout { *this, [this] {
                           viewport()->update();
                           updateMicroFocus();
                       } };
    MemoInput Input { *this, Layout };
};

#pragma once

// The memo's input, as Qt's text control takes it for its widget: keys, the mouse and its
// wheel, dragging and dropping text, the clipboard, the edit menu and input methods. The memo
// forwards these events; the input moves the memo's caret and edits its text through the memo's
// caret and editing members, and scrolls the view through the layout.

#include <QBasicTimer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QVariant>

class MemoLayout;
class QContextMenuEvent;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMenu;
class QMouseEvent;
class QTimerEvent;
class QWheelEvent;
class TMemo;

class MemoInput
{
public:
    MemoInput(TMemo &memo, MemoLayout &layout);

    // A new text: no word of a double click is left to extend.
    void Reset() { WordsSelected = false; }

    // After an edit that put added units in place of removed ones at at.
    void ContentsChange(qsizetype at, qsizetype removed, qsizetype added);

    // Where a drag hovering over the memo would drop its text; -1 when none hovers.
    qsizetype DropPosition() const { return DropAt; }

    void keyPressEvent(QKeyEvent *event);
    void mousePressEvent(QMouseEvent *event);
    void mouseMoveEvent(QMouseEvent *event);
    void mouseReleaseEvent(QMouseEvent *event);
    void mouseDoubleClickEvent(QMouseEvent *event);
    void wheelEvent(QWheelEvent *event);
    void dragEnterEvent(QDragEnterEvent *event);
    void dragMoveEvent(QDragMoveEvent *event);
    void dragLeaveEvent(QDragLeaveEvent *event);
    void dropEvent(QDropEvent *event);
    void contextMenuEvent(QContextMenuEvent *event);
    void inputMethodEvent(QInputMethodEvent *event);
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const;
    // Whether the event was the input's own timer's.
    bool timerEvent(QTimerEvent *event);

    // The menu the right mouse button opens; the caller owns it.
    QMenu *createStandardContextMenu();

private:
    void PageUpDown(bool down, bool select);
    bool ExtendByWords(qsizetype position, qreal x);
    void AutoScroll();
    void StartDrag();
    void Copy() const;
    void Cut();
    void Paste(QClipboard::Mode mode = QClipboard::Clipboard);
    void PasteText(const QString &text);
    void SelectAll();

    TMemo &Memo;
    MemoLayout &Layout;

    bool Selecting = false;
    bool SelectingWords = false;
    qsizetype WordAnchorStart = 0;
    qsizetype WordAnchorEnd = 0;
    // A double click selected the word [WordAnchorStart, WordAnchorEnd), which a Shift+click
    // extends by words; keys leave it, edits move it as they move the text.
    bool WordsSelected = false;
    QElapsedTimer DoubleClicked;
    QPoint DoubleClickPoint; // a MousePoint

    // A press inside the selection, which a move starts a drag from and a release places the
    // caret at.
    bool MightStartDrag = false;
    QPointF PressPoint;
    // A drag of this memo's selection is running, and it was dropped here.
    bool Dragging = false;
    bool DroppedHere = false;
    // Scrolling while the mouse selects outside the view, or a drag hovers near its edge.
    QBasicTimer AutoScrollTimer;
    bool DragHovering = false;
    QPoint DragHoverPoint;
    qsizetype DropAt = -1;
};

#pragma once

// The memo's layout and view, as Qt's plain text document layout and its widget's scrolling:
// the text's blocks (a paragraph, or a piece of a long one), their layouts, kept for the blocks
// lately shown, their heights, the first line shown and the moves of the view, and the hit tests
// and cursor moves over the layout. It reads the memo's text and caret and changes neither; it
// lays out the input method's preedit text at the caret.

#include <QAbstractScrollArea>
#include <QFont>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QTextLayout>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class TMemo;

class MemoLayout
{
public:
    // A paragraph, or a piece of a long one: [Start, Start + Length) of the text. Joined ends
    // where the next piece of the same paragraph begins, with no character between.
    struct Block
    {
        qsizetype Start = 0;
        qsizetype Length = 0;
        bool Joined = false;

        qsizetype End() const { return Start + Length; }

        bool operator==(const Block &) const = default;
    };

    enum class Move : std::uint8_t {
        NextCharacter,
        PreviousCharacter,
        NextWord,
        PreviousWord,
        Up,
        Down,
        StartOfLine,
        EndOfLine,
        StartOfBlock,
        EndOfBlock,
        Start,
        End
    };

    // Lays out the memo's text; updateRequest repaints the view after it moved, as the widget
    // does on the update request of Qt's layout.
    MemoLayout(const TMemo &memo, std::function<void()> updateRequest);

    // Takes now what the layout cache needs, so that a lack of memory shows before a new text.
    void Reserve() { Layouts.reserve(KeptLayouts + 1); }

    // A new text: the view at its start, no preedit text, nothing laid out.
    void Reset();
    // Before an edit at at: how many line ends lie between at and the first line shown, or -1
    // when at is not above it. After the edit, DocumentChanged keeps the view on the paragraph
    // of that number, as Qt's widget does.
    qsizetype LineEndsAboveTop(qsizetype at) const;
    void DocumentChanged(qsizetype at, qsizetype lineEndsAboveTop);
    // A new width: every block is laid out again, and the first line shown stays in its block.
    void Relayout();
    // After a change of the text or of the font.
    void ForgetLayouts();

    // The input method's text being composed, shown at the caret.
    const QString &Preedit() const { return PreeditText; }

    void SetPreedit(const QString &text)
    {
        if (PreeditText == text)
            return;
        PreeditText = text;
        ForgetLayouts();
    }

    // The text's pieces.
    Block BlockAt(qsizetype position) const;
    // [start, end) of the paragraph at position, without its line end.
    std::pair<qsizetype, qsizetype> ParagraphAt(qsizetype position) const;
    bool Next(Block &block) const;
    bool Previous(Block &block) const;
    Block FirstVisibleBlock() const;

    QTextLayout &LayoutOf(const Block &block) const;
    qreal HeightOf(const Block &block) const;

    qreal Margin() const { return 4; }

    // How far the view is scrolled past the top of its first block.
    qreal VerticalOffset() const { return VerticalOffset(TopLine) + Fracture; }

    QRectF CaretRectangle(qsizetype position) const; // relative to the first block shown
    QRect CharacterRect(qsizetype offset) const; // in the memo
    // Point in the viewport; that of a mouse event is taken to whole pixels of the text, as Qt's
    // widget takes it.
    qsizetype HitTest(QPointF point, bool mouse = false) const;
    // The point of a mouse event in the viewport as Qt's widget takes it: in whole pixels of the
    // text, counted from the top of the first block shown.
    QPoint MousePoint(QPointF point) const;
    qsizetype FirstVisiblePosition() const;

    // Scrolling.
    void EnsureVisible(qsizetype position);

    // Puts the first line shown back where it may be, as Qt's widget adjusts its scroll bar.
    void AdjustScroll() { SetTop(TopLine); }

    void ScrollLines(int lines);
    // Scrolls a page down or up and moves position by lines, at x, until it reaches lastY, the
    // caret's height in the view; whether it moved.
    bool PageUpDown(bool down, qsizetype &position, qreal x, qreal lastY);
    // The lines shown when the end of the text fills the view.
    int PageLines() const;

    // Moves over the layout; Up and Down keep verticalX, or take the caret's x where it is
    // negative.
    bool MoveCursor(qsizetype &position, Move move, qreal verticalX = -1) const;
    qreal CaretX(qsizetype position) const;
    qsizetype WordStart(qsizetype position) const;
    qsizetype WordEnd(qsizetype position) const;

private:
    // How many laid-out blocks are kept; a screen holds a few dozen.
    static constexpr size_t KeptLayouts = 256;

    // The first line shown: a line of a block.
    struct Top
    {
        qsizetype Start = 0;
        int Line = 0;
    };

    bool IsLast(const Block &block) const { return !block.Joined && block.End() == Text.size(); }

    const std::vector<qsizetype> &PiecesOf(qsizetype paragraphStart, qsizetype paragraphEnd) const;

    qreal VerticalOffset(const Top &top) const;
    // The top of block relative to the top of the first block shown.
    qreal BlockTop(const Block &block) const;
    Top MaximumTop() const;
    void SetTop(Top top);
    void KeepTopLine();

    // The memo's view, which the layout fills.
    QWidget *viewport() const { return View.viewport(); }

    bool isVisible() const { return View.isVisible(); }

    QFont font() const { return View.font(); }

    const TMemo &Memo;
    const QAbstractScrollArea &View; // the memo
    const QString &Text;
    std::function<void()> UpdateRequest;

    Top TopLine;
    // The part of a pixel by which a scroll moved the view less than its lines: the view moves
    // by whole pixels.
    qreal Fracture = 0;
    QString PreeditText;

    struct CachedLayout
    {
        Block Piece;
        QTextLayout Layout;
        qreal Height = 0;
        // When it was last asked for, in LayoutUses.
        std::uint64_t Used = 0;
    };

    // By the start of their block.
    mutable std::unordered_map<qsizetype, std::unique_ptr<CachedLayout>> Layouts;
    mutable std::uint64_t LayoutUses = 0;
    mutable qsizetype PiecesParagraph = -1;
    mutable qsizetype PiecesParagraphEnd = -1;
    mutable std::vector<qsizetype> Pieces;
};

#pragma once

// The window of the line edit's text that is laid out, which QLineEdit lacks: QLineEdit lays out
// its whole text on every change, this lays out only a window of it around the caret, a few
// thousand pixels beyond the visible part on each side, and moves it as the caret moves. The
// glyphs stand where QLineEdit would put them and it scrolls by QLineEdit's rules: the window's
// cuts fall where they do not change how the line's directions and brackets are laid out, and a
// screen position remembered before a change lets the window move without the visible text
// jumping. TEdit owns one, tells it of every change of its model, and asks it where things are.

#include <QRect>
#include <QStyleOptionFrame>
#include <QTextLayout>

class LineControl;
class QPainter;
class QWidget;

class LineWindow
{
public:
    // The text is the model's, the font, style and frame the widget's.
    LineWindow(const QWidget &widget, const LineControl &line);

    // Lays the window out again if anything changed since, placed afresh around the caret where
    // the caret came near a cut or the text asks for it.
    void EnsureLayout();

    // The model changed (the text, the caret or the selection): laid out again when next asked;
    // the direction is read again where the change came before the first strong character.
    void Changed();

    // Laid out again when next asked, without a change of the model (a pre-edit text dropped).
    void Invalidate() { LayoutDirty = true; }

    // Placed afresh around the caret at the next layout: a text set anew, another font or style.
    void PlaceAfresh() { WindowMoves = true; }

    // Before a change: where the text at position stands on the screen, kept through the change.
    void RememberScreenPosition(int position);
    // Before the text changes: removed units taken out at position, inserted put in there.
    void TextChanging(int position, int removed, int inserted);

    // Direction of the whole text, from its first strong character, as QLineEdit takes it.
    bool RightToLeft() const { return IsRightToLeft; }

    void UpdateDirection();

    // The nearest end of a surrogate pair or a letter with its marks, at or beyond position.
    int ClusterEdge(int position, bool forward) const;
    // The caret's next and previous places, as the layout moves it.
    int NextCursorPosition(int position);
    int PreviousCursorPosition(int position);
    // The place in the text nearest to x, in widget coordinates.
    int XToPos(int x);

    // The style's option for the box's frame, as QLineEdit fills it; the line stands inside it.
    QStyleOptionFrame FrameOption() const;
    // The area the caret is drawn in, and the box of a character (empty outside the window), in
    // widget coordinates.
    QRect CursorRect();
    QRect CharacterRect(int position);
    // The laid-out text with its selection, clipped to clip, and the caret where withCursor.
    void Draw(QPainter &painter, const QRect &clip, bool withCursor) const;

private:
    void PlaceWindow();
    void BuildLayout();
    void UpdateScroll();
    void ApplyScrollRules();
    bool VisiblePartPassesCut() const;
    bool HoldsLeftEnd() const;
    int BidiEdge(int position, bool forward) const;
    int BracketEdge(bool forward) const;
    int CursorX() const;
    QRect LineRect() const;
    // Where the layout's origin stands in the widget.
    QPoint Origin() const;

    const QWidget &Widget;
    const LineControl &Line;

    bool IsRightToLeft = false;
    int FirstStrong = 0;

    // The laid-out window [WindowStart, WindowEnd) of the text and the horizontal scroll in the
    // window's layout coordinates.
    QTextLayout Layout;
    int WindowStart = 0;
    int WindowEnd = 0;
    bool LayoutDirty = true;
    bool WindowMoves = true;
    int HScroll = 0;
    int Ascent = 0;
    int CursorScreenX = 0;
    int TextHeight = 0;
    // Whether the last laid-out window held the line's left end, where its layout's x and
    // QLineEdit's agree.
    bool LeftEndShown = false;
    bool LaidOutRightToLeft = false;
    int ReferencePos = -1;
    int ReferenceScreenX = 0;
};

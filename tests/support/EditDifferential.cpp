#include "EditDifferential.h"

#include "TEdit.h"
#include "TMemo.h"
#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QTextBlock>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

namespace EditDifferential {

namespace {

constexpr int EditHeight = 21;
constexpr int MemoHeight = 246;
// Up to this length TEdit lays out the whole text, and the caret stands where QLineEdit's
// does to the pixel; beyond it the laid-out window's glyphs may sit a fraction of a pixel away.
constexpr int WholeLayoutLength = 2048;

// ---- What the generator draws from

// Pieces of text by script: words, numbers, punctuation, marks and pairs, and the characters
// that decide or hide a direction.
const std::array<QString, 8> LatinPieces { u"alpha"_s, u"beta"_s, u"Tento"_s, u"text"_s, u"Příliš"_s,
    u"žluťoučký"_s, u"kůň"_s, u"e\u0301"_s };
const std::array<QString, 6> HebrewPieces { u"שלום"_s, u"עולם"_s, u"בדיקה"_s, u"א"_s, u"ספר"_s, u"שָׁלוֹם"_s };
const std::array<QString, 5> ArabicPieces { u"مرحبا"_s, u"بالعالم"_s, u"كتاب"_s, u"ع"_s, u"سلام"_s };
const std::array<QString, 14> NeutralPieces { u" "_s, u" "_s, u"  "_s, u"123"_s, u"4.5"_s, u"2026"_s, u"."_s,
    u","_s, u"-"_s, u"("_s, u")"_s, u"!?"_s, u"\""_s, u"/:"_s };
const std::array<QString, 9> OtherPieces { u"😀"_s, u"👍🏽"_s, u"漢字"_s, u"a\u0308\u0323"_s, u"\u200f"_s,
    u"\u200e"_s, u"\u200d"_s, u"\u2060"_s, u"𝐀𝐁"_s };

template<std::size_t N> const QString &PickFrom(Choices &choices, const std::array<QString, N> &pieces)
{
    return pieces[std::size_t(choices.Next(int(N)))];
}

// A piece of text; `rightToLeft` of 0 to 3 weighs the right-to-left scripts more.
QString Piece(Choices &choices, int rightToLeft)
{
    const int kind = choices.Next(10);
    if (kind < 3 - rightToLeft / 2)
        return PickFrom(choices, LatinPieces);
    if (kind < 3 + rightToLeft)
        return choices.Next(2) ? PickFrom(choices, HebrewPieces) : PickFrom(choices, ArabicPieces);
    if (kind < 9)
        return PickFrom(choices, NeutralPieces);
    return PickFrom(choices, OtherPieces);
}

QString PieceText(Choices &choices, int pieces, int rightToLeft)
{
    QString text;
    for (int i = 0; i < pieces; ++i)
        text += Piece(choices, rightToLeft);
    return text;
}

QString LongText(Choices &choices)
{
    const int rightToLeft = choices.Next(4);
    const int length = 1000 + choices.Next(7000);
    QString text;
    // A right-to-left letter first, as in the texts that scroll differently.
    if (rightToLeft >= 2)
        text += choices.Next(2) ? PickFrom(choices, HebrewPieces) : PickFrom(choices, ArabicPieces);
    while (text.size() < length)
        text += Piece(choices, rightToLeft);
    return text;
}

// The keys that Qt binds for a line edit on this platform, and the plain keys under every
// combination of Shift and Ctrl. Alt is left out: in the window every Alt combination is a
// key of the window (see Deliberate).
std::vector<QKeyCombination> Keys()
{
    std::vector<QKeyCombination> keys;
    const QKeySequence::StandardKey standard[] = { QKeySequence::Undo, QKeySequence::Redo,
        QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Paste, QKeySequence::Cut,
        QKeySequence::DeleteEndOfLine, QKeySequence::MoveToStartOfLine, QKeySequence::MoveToEndOfLine,
        QKeySequence::MoveToStartOfBlock, QKeySequence::MoveToEndOfBlock, QKeySequence::SelectStartOfLine,
        QKeySequence::SelectEndOfLine, QKeySequence::SelectStartOfBlock, QKeySequence::SelectEndOfBlock,
        QKeySequence::MoveToNextChar, QKeySequence::MoveToPreviousChar, QKeySequence::SelectNextChar,
        QKeySequence::SelectPreviousChar, QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord,
        QKeySequence::SelectNextWord, QKeySequence::SelectPreviousWord, QKeySequence::Delete,
        QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteCompleteLine,
        QKeySequence::Backspace, QKeySequence::MoveToStartOfDocument, QKeySequence::MoveToEndOfDocument,
        QKeySequence::SelectStartOfDocument, QKeySequence::SelectEndOfDocument, QKeySequence::Deselect,
        QKeySequence::Cancel, QKeySequence::InsertParagraphSeparator };
    for (const QKeySequence::StandardKey key : standard) {
        for (const QKeySequence &sequence : QKeySequence::keyBindings(key)) {
            if (sequence.count() == 1 && !(sequence[0].keyboardModifiers() & Qt::AltModifier))
                keys.push_back(sequence[0]);
        }
    }
    const Qt::Key plain[] = { Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home,
        Qt::Key_End, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Insert, Qt::Key_Escape, Qt::Key_Return,
        Qt::Key_Enter, Qt::Key_PageUp, Qt::Key_A, Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_Y, Qt::Key_Z,
        Qt::Key_K, Qt::Key_U, Qt::Key_W, Qt::Key_E, Qt::Key_H, Qt::Key_D };
    const Qt::KeyboardModifiers modifiers[]
        = { Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::ControlModifier | Qt::ShiftModifier };
    for (const Qt::Key key : plain) {
        for (const Qt::KeyboardModifiers modifier : modifiers) {
            // Plain and shifted letters are typed text, which Type steps cover.
            if (key >= Qt::Key_A && key <= Qt::Key_Z && !(modifier & Qt::ControlModifier))
                continue;
            keys.push_back(QKeyCombination(modifier, key));
        }
    }
    return keys;
}

const std::vector<QKeyCombination> &AllKeys()
{
    static const std::vector<QKeyCombination> keys = Keys();
    return keys;
}

// The memo's keys: the keys Qt binds for a text edit on this platform, and the plain keys under
// every combination of Shift and Ctrl. Left out: Alt (a key of the window), Shift+Enter (the
// memo breaks the paragraph) and Tab (it moves the focus).
std::vector<QKeyCombination> MemoKeys()
{
    std::vector<QKeyCombination> keys;
    const QKeySequence::StandardKey standard[] = { QKeySequence::Undo, QKeySequence::Redo,
        QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Paste, QKeySequence::Cut,
        QKeySequence::DeleteEndOfLine, QKeySequence::MoveToStartOfLine, QKeySequence::MoveToEndOfLine,
        QKeySequence::MoveToStartOfBlock, QKeySequence::MoveToEndOfBlock, QKeySequence::SelectStartOfLine,
        QKeySequence::SelectEndOfLine, QKeySequence::SelectStartOfBlock, QKeySequence::SelectEndOfBlock,
        QKeySequence::MoveToNextChar, QKeySequence::MoveToPreviousChar, QKeySequence::SelectNextChar,
        QKeySequence::SelectPreviousChar, QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord,
        QKeySequence::SelectNextWord, QKeySequence::SelectPreviousWord, QKeySequence::MoveToNextLine,
        QKeySequence::MoveToPreviousLine, QKeySequence::SelectNextLine, QKeySequence::SelectPreviousLine,
        QKeySequence::MoveToNextPage, QKeySequence::MoveToPreviousPage, QKeySequence::SelectNextPage,
        QKeySequence::SelectPreviousPage, QKeySequence::Delete, QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteStartOfWord, QKeySequence::Backspace, QKeySequence::MoveToStartOfDocument,
        QKeySequence::MoveToEndOfDocument, QKeySequence::SelectStartOfDocument,
        QKeySequence::SelectEndOfDocument, QKeySequence::InsertParagraphSeparator };
    for (const QKeySequence::StandardKey key : standard) {
        for (const QKeySequence &sequence : QKeySequence::keyBindings(key)) {
            if (sequence.count() == 1 && !(sequence[0].keyboardModifiers() & Qt::AltModifier))
                keys.push_back(sequence[0]);
        }
    }
    const Qt::Key plain[] = { Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home,
        Qt::Key_End, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Insert, Qt::Key_Escape, Qt::Key_Return,
        Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_A, Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_Y, Qt::Key_Z,
        Qt::Key_K, Qt::Key_U, Qt::Key_W, Qt::Key_E, Qt::Key_H, Qt::Key_D };
    const Qt::KeyboardModifiers modifiers[]
        = { Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::ControlModifier | Qt::ShiftModifier };
    for (const Qt::Key key : plain) {
        for (const Qt::KeyboardModifiers modifier : modifiers) {
            if (key >= Qt::Key_A && key <= Qt::Key_Z && !(modifier & Qt::ControlModifier))
                continue;
            if (key == Qt::Key_Return && modifier & Qt::ShiftModifier)
                continue;
            keys.push_back(QKeyCombination(modifier, key));
        }
    }
    return keys;
}

const std::vector<QKeyCombination> &AllMemoKeys()
{
    static const std::vector<QKeyCombination> keys = MemoKeys();
    return keys;
}

// Lines of pieces of text, every paragraph well under the length that the memo lays out in
// pieces.
QString MemoText(Choices &choices)
{
    QString text;
    const int lines = 1 + choices.Next(choices.Next(4) == 0 ? 60 : 8);
    for (int i = 0; i < lines; ++i) {
        if (i > 0)
            text += u'\n';
        text += PieceText(choices, choices.Next(choices.Next(3) == 0 ? 120 : 12), choices.Next(4));
    }
    return text;
}

Step MakeMemoStep(Choices &choices, int width)
{
    Step step;
    const auto x = [&] {
        return choices.Next(width + 20) - 10;
    };
    const auto y = [&] {
        return choices.Next(MemoHeight + 20) - 10;
    };
    const int kind = choices.Next(100);
    if (kind < 45) {
        const QKeyCombination key = AllMemoKeys()[std::size_t(choices.Next(int(AllMemoKeys().size())))];
        step.Key = key.key();
        step.Modifiers = key.keyboardModifiers().toInt();
    } else if (kind < 58) {
        step.What = Step::Kind::Type;
        step.Text = PieceText(choices, 1 + choices.Next(3), choices.Next(4));
    } else if (kind < 67) {
        step.What = Step::Kind::Click;
        step.X = x();
        step.Y = y();
    } else if (kind < 71) {
        step.What = Step::Kind::Click;
        step.X = x();
        step.Y = y();
        step.Modifiers = Qt::ShiftModifier;
    } else if (kind < 75) {
        step.What = Step::Kind::DoubleClick;
        step.X = x();
        step.Y = y();
    } else if (kind < 77) {
        step.What = Step::Kind::TripleClick;
        step.X = x();
        step.Y = y();
    } else if (kind < 84) {
        step.What = Step::Kind::Drag;
        step.X = x();
        step.Y = y();
        step.X2 = x();
        step.Y2 = y();
    } else if (kind < 87) {
        step.What = Step::Kind::MiddleClick;
        step.X = x();
        step.Y = y();
    } else if (kind < 93) {
        step.What = Step::Kind::Wheel;
        step.Key = choices.Next(2) ? 1 : -1 - choices.Next(2);
        const int modifiers[] = { 0, 0, Qt::ShiftModifier, Qt::ControlModifier };
        step.Modifiers = modifiers[choices.Next(4)];
    } else if (kind < 97) {
        step.What = Step::Kind::SetClipboard;
        step.Text = PieceText(choices, 1 + choices.Next(4), choices.Next(4));
        if (choices.Next(4) == 0)
            step.Text += u"\nline"_s;
    } else {
        step.What = Step::Kind::SetSelection;
        step.Text = PieceText(choices, 1 + choices.Next(3), choices.Next(4));
    }
    return step;
}

Step MakeStep(Choices &choices, int width)
{
    Step step;
    const auto x = [&] {
        return choices.Next(width + 20) - 10;
    };
    const int kind = choices.Next(100);
    if (kind < 45) {
        const QKeyCombination key = AllKeys()[std::size_t(choices.Next(int(AllKeys().size())))];
        step.Key = key.key();
        step.Modifiers = key.keyboardModifiers().toInt();
    } else if (kind < 60) {
        step.What = Step::Kind::Type;
        step.Text = PieceText(choices, 1 + choices.Next(3), choices.Next(4));
    } else if (kind < 70) {
        step.What = Step::Kind::Click;
        step.X = x();
    } else if (kind < 75) {
        step.What = Step::Kind::Click;
        step.X = x();
        step.Modifiers = Qt::ShiftModifier;
    } else if (kind < 80) {
        step.What = Step::Kind::DoubleClick;
        step.X = x();
    } else if (kind < 83) {
        step.What = Step::Kind::TripleClick;
        step.X = x();
    } else if (kind < 91) {
        step.What = Step::Kind::Drag;
        step.X = x();
        step.X2 = x();
        // Mostly along the line; now and then far enough up or down to select to an end.
        step.Y2 = choices.Next(4) == 0 ? choices.Next(61) - 30 : 0;
    } else if (kind < 94) {
        step.What = Step::Kind::MiddleClick;
        step.X = x();
    } else if (kind < 98) {
        step.What = Step::Kind::SetClipboard;
        step.Text = PieceText(choices, 1 + choices.Next(4), choices.Next(4));
        if (choices.Next(4) == 0)
            step.Text += u"\nline"_s;
    } else {
        step.What = Step::Kind::SetSelection;
        step.Text = PieceText(choices, 1 + choices.Next(3), choices.Next(4));
    }
    return step;
}

// ---- Running a case

struct Snapshot
{
    QString Text;
    int Cursor = 0;
    QString Selected;
    int SelectionStart = 0;
    bool UndoAvailable = false;
    bool RedoAvailable = false;
    Clipboards Clips;
    int CaretX = 0;
    int FirstShown = 0; // the memo: the text position at the view's top left corner
    int Sideways = 0; // QPlainTextEdit: how far its view is scrolled to the side
    int CountedLines = 0; // QPlainTextEdit: the lines its scroll bar counts
    bool ScrollLimitStale = false; // QPlainTextEdit: its scroll bar's range is not its text's now
};

template<typename Edit> Snapshot SnapshotOf(const Edit *edit)
{
    return { edit->text(), edit->cursorPosition(), edit->selectedText(), edit->selectionStart(),
        edit->isUndoAvailable(), edit->isRedoAvailable(), Clipboards::Read(),
        edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().x() };
}

// The memo's selected text as QTextCursor gives it, paragraphs ended by U+2029; the caret's x
// in the view.
// Whether QPlainTextEdit's scroll bar still holds a range and page that its own rule no longer
// gives for the paragraphs as they are laid out now: it counts them again only when its count of
// lines or its widest line changes, not when a line grows or shrinks in height. Paragraphs at
// the end not laid out yet leave it unknown, taken as not stale.
bool ScrollLimitStale(const QPlainTextEdit *memo)
{
    const QTextDocument *document = memo->document();
    const qreal visible = memo->viewport()->height() - document->documentMargin() - 1;
    qreal y = 0;
    int fromBottom = 0;
    for (QTextBlock block = document->lastBlock(); block.isValid(); block = block.previous()) {
        const QTextLayout *layout = block.layout();
        if (layout->lineCount() == 0)
            return false;
        y += layout->boundingRect().bottom() + (block.next().isValid() ? 0 : document->documentMargin());
        if (y > visible) {
            int line = 0;
            while (line < layout->lineCount() && layout->lineAt(line).naturalTextRect().top() < y - visible)
                ++line;
            fromBottom += layout->lineCount() - line;
            break;
        }
        fromBottom += layout->lineCount();
    }
    const QScrollBar *bar = memo->verticalScrollBar();
    return bar->pageStep() != fromBottom || bar->maximum() != std::max(0, document->lineCount() - fromBottom);
}

Snapshot SnapshotOf(const QPlainTextEdit *memo)
{
    const QTextCursor cursor = memo->textCursor();
    return { memo->toPlainText(), cursor.position(), cursor.selectedText(),
        cursor.hasSelection() ? cursor.selectionStart() : -1, memo->document()->isUndoAvailable(),
        memo->document()->isRedoAvailable(), Clipboards::Read(), memo->cursorRect().x(),
        memo->cursorForPosition(QPoint(1, 1)).position(), memo->horizontalScrollBar()->value(),
        memo->document()->lineCount(), ScrollLimitStale(memo) };
}

Snapshot SnapshotOf(const TMemo *memo)
{
    const qsizetype start = std::min(memo->CaretPosition(), memo->SelectionAnchor());
    const qsizetype end = std::max(memo->CaretPosition(), memo->SelectionAnchor());
    return { memo->PlainText(), int(memo->CaretPosition()),
        memo->PlainText().sliced(start, end - start).replace(u'\n', QChar::ParagraphSeparator),
        start < end ? int(start) : -1, memo->IsUndoAvailable(), memo->IsRedoAvailable(), Clipboards::Read(),
        static_cast<const QWidget *>(memo)->inputMethodQuery(Qt::ImCursorRectangle).toRect().x()
            - memo->viewport()->x(),
        int(memo->PositionAt(memo->viewport()->pos() + QPoint(1, 1))) };
}

// A top-level window of its own for each control, so that a click on one takes no focus from
// the other; neither takes the focus, so TEdit does not select its text on activation.
template<typename Edit> struct Window
{
    QWidget Top;
    Edit *Control;

    template<typename... Arguments>
    Window(int width, Arguments &&...arguments)
        : Control(new Edit(std::forward<Arguments>(arguments)...))
    {
        Control->setParent(&Top);
        Control->setGeometry(0, 0, width, EditHeight);
        Control->setFocusPolicy(Qt::NoFocus);
        Top.resize(width, EditHeight);
        Top.show();
        if (QTest::qWaitForWindowExposed(&Top))
            Control->repaint();
    }
};

// Both controls paint after every event, as at a person's pace: QLineEdit scrolls only when
// it paints, TEdit whenever it lays out, so two events between paints may leave them scrolled
// differently. QLineEdit's scroll comes to rest after a few paints (its blinking caret
// repaints it); TEdit's at once.
void Repaint(QWidget *edit)
{
    for (int paints = 0; paints < 4; ++paints) {
        const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        edit->repaint();
        if (paints > 0 && edit->inputMethodQuery(Qt::ImCursorRectangle).toRect() == caret)
            break;
    }
}

// Keys go to edit, the mouse to mouse (the memo's viewport); y is the row of the press.
void Apply(QWidget *edit, QWidget *mouse, const Step &step, int y)
{
    const auto modifiers = Qt::KeyboardModifiers::fromInt(step.Modifiers);
    const auto click = [&](Qt::MouseButton button, Qt::KeyboardModifiers held) {
        QTest::mousePress(mouse, button, held, QPoint(step.X, y));
        Repaint(edit);
        QTest::mouseRelease(mouse, button, held, QPoint(step.X, y));
    };
    switch (step.What) {
    case Step::Kind::Key:
        QTest::keyClick(edit, Qt::Key(step.Key), modifiers);
        break;
    case Step::Kind::Type:
        // One key event for each code point, as a keyboard sends a pair; a mark comes on its own.
        for (qsizetype i = 0; i < step.Text.size(); ++i) {
            const qsizetype length = step.Text.at(i).isHighSurrogate() && i + 1 < step.Text.size()
                    && step.Text.at(i + 1).isLowSurrogate()
                ? 2
                : 1;
            const QString unit = step.Text.mid(i, length);
            const char16_t c = unit.at(0).unicode();
            if (length == 1 && c > 0x20 && c < 0x7f)
                QTest::keyClick(edit, char(c));
            else
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, unit, Qt::NoModifier);
            Repaint(edit);
            i += length - 1;
        }
        break;
    case Step::Kind::Click:
        click(Qt::LeftButton, modifiers);
        break;
    case Step::Kind::DoubleClick:
    case Step::Kind::TripleClick:
        click(Qt::LeftButton, {});
        Repaint(edit);
        QTest::mouseDClick(mouse, Qt::LeftButton, {}, QPoint(step.X, y));
        if (step.What == Step::Kind::TripleClick) {
            Repaint(edit);
            click(Qt::LeftButton, {});
        }
        break;
    case Step::Kind::Drag: {
        // The line edit's drags end Y2 below the press, the memo's at Y2.
        const int endY = mouse == edit ? y + step.Y2 : step.Y2;
        QTest::mousePress(mouse, Qt::LeftButton, {}, QPoint(step.X, y));
        Repaint(edit);
        QTest::mouseMove(mouse, QPoint((step.X + step.X2) / 2, (y + endY) / 2));
        Repaint(edit);
        QTest::mouseMove(mouse, QPoint(step.X2, endY));
        Repaint(edit);
        QTest::mouseRelease(mouse, Qt::LeftButton, {}, QPoint(step.X2, endY));
        break;
    }
    case Step::Kind::Wheel: {
        const QPointF at(mouse->width() / 2, mouse->height() / 2);
        QWheelEvent wheel(at, mouse->mapToGlobal(at), {}, QPoint(0, 120 * step.Key), Qt::NoButton, modifiers,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(mouse, &wheel);
        break;
    }
    case Step::Kind::MiddleClick:
        click(Qt::MiddleButton, {});
        break;
    case Step::Kind::SetClipboard:
        QGuiApplication::clipboard()->setText(step.Text, QClipboard::Clipboard);
        break;
    case Step::Kind::SetSelection:
        if (QGuiApplication::clipboard()->supportsSelection())
            QGuiApplication::clipboard()->setText(step.Text, QClipboard::Selection);
        break;
    }
    Repaint(edit);
}

// ---- Where TEdit is not QLineEdit on purpose

struct Context
{
    const Step &Now;
    const Snapshot &Before;
    const Snapshot &Stock;
    const Snapshot &Own;
};

struct DeliberateDifference
{
    const char *Why;
    bool (*Explains)(const Context &context);
};

// Whether the text has a mark, a joiner or an emoji's skin tone, which make clusters that Qt
// draws with several glyphs.
bool HasSeveralGlyphCluster(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isMark() || c == u'\u200d')
            return true;
        if (c == u'\xd83c' && i + 1 < text.size() && text.at(i + 1) >= u'\xdffb'
            && text.at(i + 1) <= u'\xdfff')
            return true;
    }
    return false;
}

// The one list of the ways in which TEdit deliberately differs from QLineEdit. A sequence that
// reaches one of them ends there. Not generated at all: Alt combinations (in the program's
// window every Alt combination is a key of the window, not typed text). Enter is generated:
// both leave it to the window.
const DeliberateDifference Deliberate[] = {
    { "QLineEdit's stale one-character selection after Shift+Left, typing, undo and redo: it "
      "reports selected text (and paints it highlighted) while it has no selection; TEdit has none",
        [](const Context &c) {
            return c.Stock.SelectionStart < 0 && !c.Stock.Selected.isEmpty() && c.Own.SelectionStart < 0
                && c.Own.Selected.isEmpty() && c.Own.Text == c.Stock.Text && c.Own.Cursor == c.Stock.Cursor;
        } },
    { "a click or the press of a drag in a text longer than TEdit lays out at once may land a "
      "unit or a pair away, or, where two places share one x at a change of direction, on the "
      "other of them: TEdit's laid-out window starts elsewhere than QLineEdit's line, so glyphs "
      "sit a fraction of a pixel apart. Qt's hit test (in both) puts a point on part of a "
      "cluster drawn with several glyphs (a letter with marks, an emoji with a skin tone, a "
      "joiner) at an end of the line, so there a pixel apart may be the whole line apart",
        [](const Context &c) {
            const bool mouse = c.Now.What != Step::Kind::Key && c.Now.What != Step::Kind::Type
                && c.Now.What != Step::Kind::SetClipboard && c.Now.What != Step::Kind::SetSelection;
            const bool stockAtEnd = c.Stock.Cursor == c.Stock.Text.size() || c.Stock.Cursor == 0;
            const bool ownAtEnd = c.Own.Cursor == c.Own.Text.size() || c.Own.Cursor == 0;
            return mouse && c.Before.Text.size() > WholeLayoutLength && c.Own.Text == c.Stock.Text
                && (std::abs(c.Own.Cursor - c.Stock.Cursor) <= 2
                    || std::abs(c.Own.CaretX - c.Stock.CaretX) <= 1
                    || ((stockAtEnd || ownAtEnd) && HasSeveralGlyphCluster(c.Stock.Text)));
        } },
    { "QLineEdit's caret beyond the end of its text after a redo (paste twice, undo twice, redo: "
      "one character and the caret at 2); TEdit's caret stands at the end",
        [](const Context &c) {
            return c.Stock.Cursor > c.Stock.Text.size() && c.Own.Text == c.Stock.Text
                && c.Own.Cursor == c.Own.Text.size();
        } },
    { "Ctrl with another modifier and Backspace, where the word move selects nothing: QLineEdit "
      "deletes the character after the caret, TEdit nothing",
        [](const Context &c) {
            return c.Now.What == Step::Kind::Key && c.Now.Key == Qt::Key_Backspace
                && (c.Now.Modifiers & Qt::ControlModifier) && c.Own.Text == c.Before.Text
                && c.Stock.Text.size() < c.Before.Text.size() && c.Stock.Cursor == c.Own.Cursor;
        } },
};

bool HasRightToLeft(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
    });
}

// The ways in which TMemo deliberately differs from QPlainTextEdit: keeping ours where Qt's
// widget is at fault. Not generated at all: Alt combinations, Shift+Enter (the memo breaks the
// paragraph), paragraphs long enough to be laid out in pieces, and a middle click while the
// primary selection is empty (Qt's widget crashes when nobody owns it).
struct MemoContext
{
    const Step &Now;
    const Snapshot &Before;
    const Snapshot &StockBefore;
    const Snapshot &Stock;
    const Snapshot &Own;
    bool WordsClicked; // a double or triple click came before in the sequence
    bool EmptyParagraphBroken; // Return was pressed in an empty paragraph before
};

struct MemoDeliberateDifference
{
    const char *Why;
    bool (*Explains)(const MemoContext &context);
};

// Both controls agree on all but where the view stands.
bool OnlyViewDiffers(const MemoContext &c)
{
    return c.Own.Text == c.Stock.Text && c.Own.Cursor == c.Stock.Cursor
        && c.Own.SelectionStart == c.Stock.SelectionStart && c.Own.Selected == c.Stock.Selected
        && c.Own.FirstShown != c.Stock.FirstShown;
}

const MemoDeliberateDifference MemoDeliberate[] = {
    { "up and down in right-to-left text: QPlainTextEdit moves the caret to places outside the "
      "line below or above; the memo keeps to the line",
        [](const MemoContext &c) {
            const bool vertical = c.Now.What == Step::Kind::Key
                && (c.Now.Key == Qt::Key_Up || c.Now.Key == Qt::Key_Down || c.Now.Key == Qt::Key_PageUp
                    || c.Now.Key == Qt::Key_PageDown);
            return vertical && HasRightToLeft(c.Before.Text) && c.Own.Text == c.Stock.Text;
        } },
    { "a Shift+click after a double or triple click: QPlainTextEdit ignores it beside a word, and "
      "after other clicks extends it from the old word; the memo extends from the selection as it "
      "is",
        [](const MemoContext &c) {
            return c.Now.What == Step::Kind::Click && (c.Now.Modifiers & Qt::ShiftModifier) && c.WordsClicked
                && c.Own.Text == c.Stock.Text;
        } },
    { "undo after a paragraph break typed into an empty paragraph: QPlainTextEdit keeps a step "
      "before the break on its stack that only sets the paragraph's format, so undo is still "
      "available where the memo has nothing left to undo, and an undo of that step changes "
      "nothing where the memo's takes back the edit before the break; the memo keeps no such step",
        [](const MemoContext &c) {
            const bool undo = c.Now.What == Step::Kind::Key && (c.Now.Modifiers & Qt::ControlModifier)
                && c.Now.Key == Qt::Key_Z && !(c.Now.Modifiers & Qt::ShiftModifier);
            const bool availability = c.Own.Text == c.Stock.Text && c.Own.Cursor == c.Stock.Cursor
                && c.Own.SelectionStart == c.Stock.SelectionStart && c.Stock.UndoAvailable
                && !c.Own.UndoAvailable && c.Own.RedoAvailable == c.Stock.RedoAvailable;
            const bool emptyStep = c.Stock.Text == c.Before.Text;
            return undo && c.EmptyParagraphBroken && (availability || emptyStep);
        } },
    { "the undo of a paste at the start of a paragraph: QPlainTextEdit leaves the caret after the "
      "paragraph's first character, the memo where the paste was",
        [](const MemoContext &c) {
            const bool undo = c.Now.What == Step::Kind::Key && (c.Now.Modifiers & Qt::ControlModifier)
                && c.Now.Key == Qt::Key_Z && !(c.Now.Modifiers & Qt::ShiftModifier);
            const bool paragraphStart = c.Own.Cursor == 0 || c.Own.Text.at(c.Own.Cursor - 1) == u'\n';
            return undo && c.Own.Text == c.Stock.Text && paragraphStart && c.Stock.Cursor > c.Own.Cursor
                && c.Own.SelectionStart < 0 && c.Stock.SelectionStart < 0;
        } },
    { "a line that the text layout makes a little wider than the view, as it may in right-to-left "
      "text: QPlainTextEdit scrolls its view to the side by the excess, although it wraps its text "
      "and has no horizontal scroll bar, and cuts off the line's start; the memo's view stays",
        [](const MemoContext &c) {
            return c.Stock.Sideways != 0 && c.Own.Text == c.Stock.Text && c.Own.Cursor == c.Stock.Cursor
                && c.Own.CaretX - c.Stock.CaretX == c.Stock.Sideways;
        } },
    { "a drag after a double or triple click and other steps: QPlainTextEdit extends it by words "
      "from the old word; the memo selects from the press",
        [](const MemoContext &c) {
            return c.Now.What == Step::Kind::Drag && c.WordsClicked && c.Own.Text == c.Stock.Text;
        } },
    { "a point above the view while a paragraph after the first is at its top: QPlainTextEdit "
      "steps up to the paragraph above by the height of the one it leaves rather than of the one "
      "above, so the point lands in another line than the one drawn there; the memo takes the "
      "line drawn there",
        [](const MemoContext &c) {
            const bool mouse = c.Now.What == Step::Kind::Click || c.Now.What == Step::Kind::DoubleClick
                || c.Now.What == Step::Kind::TripleClick || c.Now.What == Step::Kind::Drag
                || c.Now.What == Step::Kind::MiddleClick;
            const bool above = c.Now.Y < 0 || (c.Now.What == Step::Kind::Drag && c.Now.Y2 < 0);
            const bool laterParagraph
                = c.Before.FirstShown > 0 && c.Before.Text.lastIndexOf(u'\n', c.Before.FirstShown - 1) >= 0;
            return mouse && above && laterParagraph && c.Own.Text == c.Stock.Text;
        } },
    { "a third click soon after a double click and near it, with a click elsewhere between: "
      "QPlainTextEdit selects the paragraph where that other click left the caret, not the one "
      "clicked; the memo selects the one clicked",
        [](const MemoContext &c) {
            const QString &text = c.Stock.Text;
            const qsizetype end = c.Stock.SelectionStart + c.Stock.Selected.size();
            const bool paragraph = c.Stock.SelectionStart >= 0
                && (c.Stock.Selected.endsWith(QChar::ParagraphSeparator) || end == text.size());
            const qsizetype caretParagraph
                = c.Before.Cursor == 0 ? 0 : c.Before.Text.lastIndexOf(u'\n', c.Before.Cursor - 1) + 1;
            return c.Now.What == Step::Kind::Click && c.WordsClicked && c.Own.Text == text && paragraph
                && c.Stock.SelectionStart == caretParagraph && c.Own.SelectionStart != c.Stock.SelectionStart;
        } },
    { "an edit that makes a line taller or shorter without changing the count of lines, as a "
      "character from a taller font does: QPlainTextEdit keeps the scroll range it had, so it "
      "stops short of the end or scrolls past it; the memo scrolls to where the end fills the view",
        [](const MemoContext &c) {
            return c.Stock.ScrollLimitStale && OnlyViewDiffers(c);
        } },
    { "a wheel turned over a paragraph joined by an edit and not laid out since: QPlainTextEdit "
      "scrolls by its line numbers, which still count the paragraph with the lines of its first "
      "part, so it moves by more or fewer lines than it should; the memo moves by the lines shown",
        [](const MemoContext &c) {
            return c.Now.What == Step::Kind::Wheel && c.StockBefore.CountedLines != c.Stock.CountedLines
                && OnlyViewDiffers(c);
        } },
};

// What differs between the two snapshots, or an empty string.
QString Compare(const Snapshot &stock, const Snapshot &own, const QString &stockName = u"QLineEdit"_s)
{
    QStringList differences;
    const auto show = [](const QString &text) {
        return text.size() > 80 ? text.left(80) + u"… (%1 units)"_s.arg(text.size()) : text;
    };
    if (own.Text != stock.Text)
        differences << u"text \"%1\", %3 \"%2\""_s.arg(show(own.Text), show(stock.Text), stockName);
    if (own.Cursor != stock.Cursor)
        differences << u"caret %1, %3 %2"_s.arg(own.Cursor).arg(stock.Cursor).arg(stockName);
    if (own.Selected != stock.Selected || own.SelectionStart != stock.SelectionStart)
        differences << u"selection from %1 \"%2\", %5 from %3 \"%4\""_s.arg(own.SelectionStart)
                           .arg(show(own.Selected))
                           .arg(stock.SelectionStart)
                           .arg(show(stock.Selected))
                           .arg(stockName);
    if (own.UndoAvailable != stock.UndoAvailable || own.RedoAvailable != stock.RedoAvailable)
        differences << u"undo/redo available %1/%2, %5 %3/%4"_s.arg(own.UndoAvailable)
                           .arg(own.RedoAvailable)
                           .arg(stock.UndoAvailable)
                           .arg(stock.RedoAvailable)
                           .arg(stockName);
    if (own.Clips.Clipboard != stock.Clips.Clipboard)
        differences << u"clipboard \"%1\", %3 \"%2\""_s.arg(
            show(own.Clips.Clipboard), show(stock.Clips.Clipboard), stockName);
    if (own.Clips.Selection != stock.Clips.Selection)
        differences << u"primary selection \"%1\", %3 \"%2\""_s.arg(
            show(own.Clips.Selection), show(stock.Clips.Selection), stockName);
    const int tolerance = stock.Text.size() <= WholeLayoutLength ? 0 : 1;
    if (differences.isEmpty() && std::abs(own.CaretX - stock.CaretX) > tolerance)
        differences << u"caret at x %1, %3 %2"_s.arg(own.CaretX).arg(stock.CaretX).arg(stockName);
    if (differences.isEmpty() && own.FirstShown != stock.FirstShown)
        differences
            << u"first line shown at %1, %3 at %2"_s.arg(own.FirstShown).arg(stock.FirstShown).arg(stockName);
    return differences.join(u"; "_s);
}

QString Escaped(const QString &text, int limit = 120)
{
    QString shown;
    for (const QChar c : text.left(limit)) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f && c != u'\\' && c != u'"')
            shown += c;
        else
            shown += u"\\u%1"_s.arg(int(c.unicode()), 4, 16, QChar(u'0'));
    }
    if (text.size() > limit)
        shown += u"… (%1 units)"_s.arg(text.size());
    return shown;
}

QString DescribeStep(const Step &step)
{
    const QString shift = step.Modifiers & Qt::ShiftModifier ? u"Shift+"_s : QString();
    switch (step.What) {
    case Step::Kind::Key:
        return QKeySequence(QKeyCombination::fromCombined(step.Key | step.Modifiers))
            .toString(QKeySequence::PortableText);
    case Step::Kind::Type:
        return u"type \"%1\""_s.arg(Escaped(step.Text));
    case Step::Kind::Click:
        return u"%1click at %2"_s.arg(shift).arg(step.X);
    case Step::Kind::DoubleClick:
        return u"double click at %1"_s.arg(step.X);
    case Step::Kind::TripleClick:
        return u"triple click at %1"_s.arg(step.X);
    case Step::Kind::Drag:
        return u"drag from %1 to %2, %3 px down"_s.arg(step.X).arg(step.X2).arg(step.Y2);
    case Step::Kind::MiddleClick:
        return u"middle click at %1"_s.arg(step.X);
    case Step::Kind::SetClipboard:
        return u"clipboard \"%1\""_s.arg(Escaped(step.Text));
    case Step::Kind::SetSelection:
        return u"primary selection \"%1\""_s.arg(Escaped(step.Text));
    case Step::Kind::Wheel:
        return u"%1wheel %2 notches"_s
            .arg(QKeySequence(QKeyCombination::fromCombined(step.Modifiers))
                     .toString(QKeySequence::PortableText))
            .arg(step.Key);
    }
    return {};
}

// ---- Shrinking

bool Differs(const Case &testCase, int &runs)
{
    if (runs <= 0)
        return false;
    --runs;
    return Run(testCase).has_value();
}

// Delta debugging over a list: drops ever smaller chunks while the case still differs.
template<typename Item, typename Rebuild>
std::vector<Item> DropChunks(std::vector<Item> items, Rebuild rebuild, int &runs)
{
    std::size_t parts = 2;
    while (items.size() >= 1 && runs > 0) {
        const std::size_t chunk = (items.size() + parts - 1) / parts;
        bool dropped = false;
        for (std::size_t start = 0; start < items.size() && runs > 0; start += chunk) {
            std::vector<Item> rest(items.begin(), items.begin() + std::ptrdiff_t(start));
            rest.insert(rest.end(), items.begin() + std::ptrdiff_t(std::min(items.size(), start + chunk)),
                items.end());
            if (Differs(rebuild(rest), runs)) {
                items = std::move(rest);
                parts = std::max<std::size_t>(parts - 1, 2);
                dropped = true;
                break;
            }
        }
        if (!dropped) {
            if (chunk == 1)
                break;
            parts = std::min(parts * 2, items.size());
        }
    }
    return items;
}

// A text as a list of code points, so that no cut falls inside a pair.
std::vector<QString> CodePoints(const QString &text)
{
    std::vector<QString> points;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair
            = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        points.push_back(text.mid(i, pair ? 2 : 1));
        i += pair ? 1 : 0;
    }
    return points;
}

QString Joined(const std::vector<QString> &points)
{
    QString text;
    for (const QString &point : points)
        text += point;
    return text;
}

// EDIT_DIFFERENTIAL_TRACE=1 prints both controls' caret after every step.
const bool Trace = qEnvironmentVariableIntValue("EDIT_DIFFERENTIAL_TRACE") != 0;

} // namespace

int SeededChoices::Next(int bound)
{
    // SplitMix64: the same sequence from the same seed everywhere.
    State += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = State;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return int(z % std::uint64_t(bound));
}

int ByteChoices::Next(int bound)
{
    if (bound <= 1)
        return 0;
    unsigned value = 0;
    for (int reach = 1; reach < bound && !Bytes.empty(); reach <<= 8) {
        value = (value << 8) | Bytes.front();
        Bytes = Bytes.subspan(1);
    }
    return int(value % unsigned(bound));
}

void Prepare()
{
    QApplication::setDoubleClickInterval(60'000);
}

Case Generate(Choices &choices, Control target)
{
    Case testCase;
    if (target == Control::Memo) {
        testCase.Target = Control::Memo;
        const int widths[] = { 713, 713, 300 };
        testCase.Width = widths[choices.Next(3)];
        const int start = choices.Next(8);
        if (start == 1)
            testCase.StartText
                = u"Tento text slouzi k analyze znaku v textovem retezci bez ceske diakritiky"_s;
        else if (start > 1)
            testCase.StartText = MemoText(choices);
        const int steps = 1 + choices.Next(30);
        for (int i = 0; i < steps; ++i)
            testCase.Steps.push_back(MakeMemoStep(choices, testCase.Width));
        return testCase;
    }
    const int widths[] = { 300, 300, 120, 713 };
    testCase.Width = widths[choices.Next(4)];
    const int start = choices.Next(10);
    if (start == 0)
        testCase.StartText.clear();
    else if (start == 1)
        testCase.StartText = u"Tento text slouzi k analyze znaku v textovem retezci bez ceske diakritiky"_s;
    else if (start < 8)
        testCase.StartText = PieceText(choices, 1 + choices.Next(12), choices.Next(4));
    else
        testCase.StartText = LongText(choices);
    const int steps = 1 + choices.Next(30);
    for (int i = 0; i < steps; ++i)
        testCase.Steps.push_back(MakeStep(choices, testCase.Width));
    return testCase;
}

namespace {

// The memo and the stock widget, each in a window of its own, as the program sets the memo up.
struct MemoWindows
{
    QWidget StockTop;
    QWidget OwnTop;
    QPlainTextEdit *Stock;
    TMemo *Own;

    explicit MemoWindows(const Case &testCase)
        : Stock(new QPlainTextEdit(&StockTop))
        , Own(new TMemo(&OwnTop, 0, 0, testCase.Width, MemoHeight, testCase.StartText))
    {
        Stock->setGeometry(0, 0, testCase.Width, MemoHeight);
        Stock->setTabChangesFocus(true);
        Stock->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Stock->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Stock->setPlainText(testCase.StartText);
        for (QWidget *top : { &StockTop, &OwnTop }) {
            top->resize(testCase.Width, MemoHeight);
            top->show();
            (void)QTest::qWaitForWindowExposed(top);
        }
        for (QWidget *control : { static_cast<QWidget *>(Stock), static_cast<QWidget *>(Own) }) {
            control->setFocusPolicy(Qt::NoFocus);
            control->repaint();
        }
    }
};

// Whether a press at the step's point would start a drag of the stock widget's selection: the
// offscreen platform runs no drag, so such a step is left out for both.
bool PressesSelection(const QPlainTextEdit *stock, const Step &step)
{
    const QTextCursor cursor = stock->textCursor();
    if (!cursor.hasSelection())
        return false;
    const int at = stock->cursorForPosition(QPoint(step.X, step.Y)).position();
    return at >= cursor.selectionStart() && at <= cursor.selectionEnd();
}

std::optional<Difference> RunMemo(const Case &testCase)
{
    Clipboards().Write();
    MemoWindows windows(testCase);
    const QString stockName = u"QPlainTextEdit"_s;
    Snapshot before = SnapshotOf(windows.Own);
    const Snapshot stockStart = SnapshotOf(windows.Stock);
    Snapshot stockBefore = stockStart;
    if (const QString difference = Compare(stockStart, before, stockName); !difference.isEmpty()) {
        const Step none;
        const MemoContext context { none, before, stockStart, stockStart, before, false, false };
        for (const MemoDeliberateDifference &deliberate : MemoDeliberate) {
            if (deliberate.Explains(context))
                return std::nullopt;
        }
        return Difference { -1, difference };
    }
    bool wordsClicked = false;
    bool emptyParagraphBroken = false;
    for (int i = 0; i < int(testCase.Steps.size()); ++i) {
        const Step &step = testCase.Steps[std::size_t(i)];
        const Clipboards clips = Clipboards::Read();
        if ((step.What == Step::Kind::Drag && PressesSelection(windows.Stock, step))
            || (step.What == Step::Kind::MiddleClick && clips.Selection.isEmpty()))
            continue;
        if (step.What == Step::Kind::Key && (step.Key == Qt::Key_Return || step.Key == Qt::Key_Enter)
            && windows.Stock->textCursor().block().text().isEmpty())
            emptyParagraphBroken = true;
        Apply(windows.Stock, windows.Stock->viewport(), step, step.Y);
        const Snapshot stockAfter = SnapshotOf(windows.Stock);
        clips.Write();
        Apply(windows.Own, windows.Own->viewport(), step, step.Y);
        const Snapshot ownAfter = SnapshotOf(windows.Own);
        const QString difference = Compare(stockAfter, ownAfter, stockName);
        if (Trace) {
            qInfo("%d. %s: caret %d/%d, first shown %d/%d", i + 1, qPrintable(DescribeStep(step)),
                ownAfter.Cursor, stockAfter.Cursor, ownAfter.FirstShown, stockAfter.FirstShown);
        }
        if (!difference.isEmpty()) {
            const MemoContext context { step, before, stockBefore, stockAfter, ownAfter, wordsClicked,
                emptyParagraphBroken };
            for (const MemoDeliberateDifference &deliberate : MemoDeliberate) {
                if (deliberate.Explains(context))
                    return std::nullopt;
            }
            return Difference { i, difference };
        }
        if (step.What == Step::Kind::DoubleClick || step.What == Step::Kind::TripleClick)
            wordsClicked = true;
        before = ownAfter;
        stockBefore = stockAfter;
    }
    return std::nullopt;
}

} // namespace

std::optional<Difference> Run(const Case &testCase)
{
    if (testCase.Target == Control::Memo)
        return RunMemo(testCase);
    Clipboards().Write();
    Window<QLineEdit> stock(testCase.Width, testCase.StartText);
    stock.Control->setMaxLength(std::numeric_limits<int>::max());
    stock.Control->repaint();
    Window<TEdit> own(testCase.Width, nullptr, 0, 0, testCase.Width, EditHeight, testCase.StartText);
    own.Control->setGeometry(0, 0, testCase.Width, EditHeight);
    own.Control->repaint();
    Snapshot before = SnapshotOf(own.Control);
    if (const QString difference = Compare(SnapshotOf(stock.Control), before); !difference.isEmpty())
        return Difference { -1, difference };
    for (int i = 0; i < int(testCase.Steps.size()); ++i) {
        const Step &step = testCase.Steps[std::size_t(i)];
        // Each control starts the step from the same clipboards, so that what one of them
        // copied cannot stand in for what the other did not.
        const Clipboards clips = Clipboards::Read();
        Apply(stock.Control, stock.Control, step, EditHeight / 2);
        const Snapshot stockAfter = SnapshotOf(stock.Control);
        clips.Write();
        Apply(own.Control, own.Control, step, EditHeight / 2);
        const Snapshot ownAfter = SnapshotOf(own.Control);
        const QString difference = Compare(stockAfter, ownAfter);
        if (Trace) {
            qInfo("%d. %s: caret %d/%d at x %d/%d, selection %d/%d", i + 1, qPrintable(DescribeStep(step)),
                ownAfter.Cursor, stockAfter.Cursor, ownAfter.CaretX, stockAfter.CaretX,
                ownAfter.SelectionStart, stockAfter.SelectionStart);
        }
        if (!difference.isEmpty()) {
            const Context context { step, before, stockAfter, ownAfter };
            for (const DeliberateDifference &deliberate : Deliberate) {
                if (deliberate.Explains(context))
                    return std::nullopt;
            }
            return Difference { i, difference };
        }
        before = ownAfter;
    }
    return std::nullopt;
}

Case Shrink(const Case &testCase, int runs)
{
    Case shrunk = testCase;
    // Steps after the one that differs play no part.
    if (const std::optional<Difference> difference = Run(shrunk); difference && difference->StepIndex >= 0)
        shrunk.Steps.resize(std::size_t(difference->StepIndex) + 1);
    shrunk.Steps = DropChunks(
        shrunk.Steps,
        [&](const std::vector<Step> &steps) {
            Case smaller = shrunk;
            smaller.Steps = steps;
            return smaller;
        },
        runs);
    shrunk.StartText = Joined(DropChunks(
        CodePoints(shrunk.StartText),
        [&](const std::vector<QString> &points) {
            Case smaller = shrunk;
            smaller.StartText = Joined(points);
            return smaller;
        },
        runs));
    // Then each step made simpler: shorter texts, fewer modifiers, a plainer drag.
    for (std::size_t i = 0; i < shrunk.Steps.size() && runs > 0; ++i) {
        if (!shrunk.Steps[i].Text.isEmpty()) {
            shrunk.Steps[i].Text = Joined(DropChunks(
                CodePoints(shrunk.Steps[i].Text),
                [&](const std::vector<QString> &points) {
                    Case smaller = shrunk;
                    smaller.Steps[i].Text = Joined(points);
                    return smaller;
                },
                runs));
        }
        for (const int modifier : { int(Qt::ShiftModifier), int(Qt::ControlModifier) }) {
            if (!(shrunk.Steps[i].Modifiers & modifier))
                continue;
            Case smaller = shrunk;
            smaller.Steps[i].Modifiers &= ~modifier;
            if (Differs(smaller, runs))
                shrunk = smaller;
        }
        if (shrunk.Steps[i].What == Step::Kind::Drag && shrunk.Steps[i].Y2 != 0) {
            Case smaller = shrunk;
            smaller.Steps[i].Y2 = 0;
            if (Differs(smaller, runs))
                shrunk = smaller;
        }
    }
    return shrunk;
}

QString Describe(const Case &testCase)
{
    const bool memo = testCase.Target == Control::Memo;
    QString text = u"%4start text (%1 units, width %2): \"%3\"\n"_s.arg(testCase.StartText.size())
                       .arg(testCase.Width)
                       .arg(Escaped(testCase.StartText, 400))
                       .arg(memo ? u"memo, "_s : QString());
    for (std::size_t i = 0; i < testCase.Steps.size(); ++i) {
        const Step &step = testCase.Steps[i];
        const bool mouse = step.What != Step::Kind::Key && step.What != Step::Kind::Type
            && step.What != Step::Kind::SetClipboard && step.What != Step::Kind::SetSelection
            && step.What != Step::Kind::Wheel;
        text += u"  %1. %2%3\n"_s.arg(i + 1)
                    .arg(DescribeStep(step))
                    .arg(memo && mouse ? u", row %1"_s.arg(step.Y) : QString());
    }
    return text;
}

} // namespace EditDifferential

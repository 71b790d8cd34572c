#include "Comparison.h"

#include <QKeySequence>

#include <array>

using namespace Qt::StringLiterals;

namespace Stock {

namespace {

// The memo's height, which its rows are drawn within.
constexpr int MemoHeight = 246;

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

// The keys that Qt binds for the control on this platform, and the plain keys under every
// combination of Shift and Ctrl, in one order for both controls. Left out: Alt (in the window
// every Alt combination is a key of the window), in the memo Shift+Return (the memo breaks the
// paragraph) and Tab (it moves the focus). Enter is the line edit's: both leave it to the window.
std::vector<QKeyCombination> Keys(Control target)
{
    const bool memo = target == Control::Memo;
    constexpr bool Both = true;

    const struct
    {
        QKeySequence::StandardKey Key;
        bool Edit;
        bool Memo;
    } standard[] = { { QKeySequence::Undo, Both, Both }, { QKeySequence::Redo, Both, Both },
        { QKeySequence::SelectAll, Both, Both }, { QKeySequence::Copy, Both, Both },
        { QKeySequence::Paste, Both, Both }, { QKeySequence::Cut, Both, Both },
        { QKeySequence::DeleteEndOfLine, Both, Both }, { QKeySequence::MoveToStartOfLine, Both, Both },
        { QKeySequence::MoveToEndOfLine, Both, Both }, { QKeySequence::MoveToStartOfBlock, Both, Both },
        { QKeySequence::MoveToEndOfBlock, Both, Both }, { QKeySequence::SelectStartOfLine, Both, Both },
        { QKeySequence::SelectEndOfLine, Both, Both }, { QKeySequence::SelectStartOfBlock, Both, Both },
        { QKeySequence::SelectEndOfBlock, Both, Both }, { QKeySequence::MoveToNextChar, Both, Both },
        { QKeySequence::MoveToPreviousChar, Both, Both }, { QKeySequence::SelectNextChar, Both, Both },
        { QKeySequence::SelectPreviousChar, Both, Both }, { QKeySequence::MoveToNextWord, Both, Both },
        { QKeySequence::MoveToPreviousWord, Both, Both }, { QKeySequence::SelectNextWord, Both, Both },
        { QKeySequence::SelectPreviousWord, Both, Both }, { QKeySequence::MoveToNextLine, false, Both },
        { QKeySequence::MoveToPreviousLine, false, Both }, { QKeySequence::SelectNextLine, false, Both },
        { QKeySequence::SelectPreviousLine, false, Both }, { QKeySequence::MoveToNextPage, false, Both },
        { QKeySequence::MoveToPreviousPage, false, Both }, { QKeySequence::SelectNextPage, false, Both },
        { QKeySequence::SelectPreviousPage, false, Both }, { QKeySequence::Delete, Both, Both },
        { QKeySequence::DeleteEndOfWord, Both, Both }, { QKeySequence::DeleteStartOfWord, Both, Both },
        { QKeySequence::DeleteCompleteLine, Both, false }, { QKeySequence::Backspace, Both, Both },
        { QKeySequence::MoveToStartOfDocument, Both, Both },
        { QKeySequence::MoveToEndOfDocument, Both, Both },
        { QKeySequence::SelectStartOfDocument, Both, Both },
        { QKeySequence::SelectEndOfDocument, Both, Both }, { QKeySequence::Deselect, Both, false },
        { QKeySequence::Cancel, Both, false }, { QKeySequence::InsertParagraphSeparator, Both, Both } };

    std::vector<QKeyCombination> keys;
    for (const auto &key : standard) {
        if (!(memo ? key.Memo : key.Edit))
            continue;
        for (const QKeySequence &sequence : QKeySequence::keyBindings(key.Key)) {
            if (sequence.count() == 1 && !(sequence[0].keyboardModifiers() & Qt::AltModifier))
                keys.push_back(sequence[0]);
        }
    }
    std::vector<Qt::Key> plain { Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home,
        Qt::Key_End, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Insert, Qt::Key_Escape, Qt::Key_Return };
    plain.push_back(memo ? Qt::Key_PageUp : Qt::Key_Enter);
    plain.push_back(memo ? Qt::Key_PageDown : Qt::Key_PageUp);
    for (const Qt::Key key : { Qt::Key_A, Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_Y, Qt::Key_Z, Qt::Key_K,
             Qt::Key_U, Qt::Key_W, Qt::Key_E, Qt::Key_H, Qt::Key_D })
        plain.push_back(key);
    const Qt::KeyboardModifiers modifiers[]
        = { Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::ControlModifier | Qt::ShiftModifier };
    for (const Qt::Key key : plain) {
        for (const Qt::KeyboardModifiers modifier : modifiers) {
            // Plain and shifted letters are typed text, which Type steps cover.
            if (key >= Qt::Key_A && key <= Qt::Key_Z && !(modifier & Qt::ControlModifier))
                continue;
            if (memo && key == Qt::Key_Return && modifier & Qt::ShiftModifier)
                continue;
            keys.push_back(QKeyCombination(modifier, key));
        }
    }
    return keys;
}

const std::vector<QKeyCombination> &KeysOf(Control target)
{
    static const std::vector<QKeyCombination> edit = Keys(Control::Edit);
    static const std::vector<QKeyCombination> memo = Keys(Control::Memo);
    return target == Control::Memo ? memo : edit;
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

// How often each kind of step comes, in a hundred, for the line edit and the memo.
struct Weight
{
    Step::Kind What;
    int Modifiers;
    int Edit;
    int Memo;
};

constexpr Weight Weights[] = {
    { Step::Kind::Key, 0, 45, 45 },
    { Step::Kind::Type, 0, 15, 13 },
    { Step::Kind::Click, 0, 10, 9 },
    { Step::Kind::Click, Qt::ShiftModifier, 5, 4 },
    { Step::Kind::DoubleClick, 0, 5, 4 },
    { Step::Kind::TripleClick, 0, 3, 2 },
    { Step::Kind::Drag, 0, 8, 7 },
    { Step::Kind::MiddleClick, 0, 3, 3 },
    { Step::Kind::Wheel, 0, 0, 6 },
    { Step::Kind::SetClipboard, 0, 4, 4 },
    { Step::Kind::SetSelection, 0, 2, 3 },
};

Step MakeStep(Choices &choices, Control target, int width)
{
    const bool memo = target == Control::Memo;
    const auto x = [&] {
        return choices.Next(width + 20) - 10;
    };
    // The line edit's presses are on its middle row.
    const auto y = [&] {
        return memo ? choices.Next(MemoHeight + 20) - 10 : 0;
    };
    int kind = choices.Next(100);
    const Weight *weight = std::begin(Weights);
    while (kind >= (memo ? weight->Memo : weight->Edit)) {
        kind -= memo ? weight->Memo : weight->Edit;
        ++weight;
    }
    Step step;
    step.What = weight->What;
    step.Modifiers = weight->Modifiers;
    switch (step.What) {
    case Step::Kind::Key: {
        const std::vector<QKeyCombination> &keys = KeysOf(target);
        const QKeyCombination key = keys[std::size_t(choices.Next(int(keys.size())))];
        step.Key = key.key();
        step.Modifiers = key.keyboardModifiers().toInt();
        break;
    }
    case Step::Kind::Type:
        step.Text = PieceText(choices, 1 + choices.Next(3), choices.Next(4));
        break;
    case Step::Kind::Drag:
        step.X = x();
        step.Y = y();
        step.X2 = x();
        // The line edit's mostly along the line, now and then far enough up or down to select
        // to an end.
        if (memo)
            step.Y2 = y();
        else
            step.Y2 = choices.Next(4) == 0 ? choices.Next(61) - 30 : 0;
        break;
    case Step::Kind::Wheel: {
        step.Key = choices.Next(2) ? 1 : -1 - choices.Next(2);
        const int modifiers[] = { 0, 0, Qt::ShiftModifier, Qt::ControlModifier };
        step.Modifiers = modifiers[choices.Next(4)];
        break;
    }
    case Step::Kind::SetClipboard:
        step.Text = PieceText(choices, 1 + choices.Next(4), choices.Next(4));
        if (choices.Next(4) == 0)
            step.Text += u"\nline"_s;
        break;
    case Step::Kind::SetSelection:
        step.Text = PieceText(choices, 1 + choices.Next(3), choices.Next(4));
        break;
    default: // the clicks
        step.X = x();
        step.Y = y();
        break;
    }
    return step;
}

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

Case Generate(Choices &choices, Control target)
{
    Case testCase;
    testCase.Target = target;
    const QString sentence = u"Tento text slouzi k analyze znaku v textovem retezci bez ceske diakritiky"_s;
    if (target == Control::Memo) {
        const int widths[] = { 713, 713, 300 };
        testCase.Width = widths[choices.Next(3)];
        const int start = choices.Next(8);
        if (start == 1)
            testCase.StartText = sentence;
        else if (start > 1)
            testCase.StartText = MemoText(choices);
    } else {
        const int widths[] = { 300, 300, 120, 713 };
        testCase.Width = widths[choices.Next(4)];
        const int start = choices.Next(10);
        if (start == 1)
            testCase.StartText = sentence;
        else if (start > 1 && start < 8)
            testCase.StartText = PieceText(choices, 1 + choices.Next(12), choices.Next(4));
        else if (start >= 8)
            testCase.StartText = LongText(choices);
    }
    testCase.Steps = GenerateSteps(choices, target, testCase.Width, 1 + choices.Next(30));
    return testCase;
}

std::vector<Step> GenerateSteps(Choices &choices, Control target, int width, int count)
{
    std::vector<Step> steps;
    for (int i = 0; i < count; ++i)
        steps.push_back(MakeStep(choices, target, width));
    return steps;
}

} // namespace Stock

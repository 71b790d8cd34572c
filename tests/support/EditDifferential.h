#pragma once

// A random differential check of a text control against its stock widget: TEdit against a bare
// QLineEdit, TMemo against a bare QPlainTextEdit set up as the memo (no scroll bars, Tab leaving
// it). Sequences of typed text (every script, one key event a code point), keys, clicks, drags,
// middle clicks, the wheel with modifiers and clipboard changes, made from a seed or from a
// fuzzer's bytes, run on both controls with the same font, size and start text, and compared
// after every step (text, caret, selection, undo and redo, both clipboards, the caret's place
// on the screen, the first line shown). A difference is shrunk to a short sequence before it
// is reported.
//
// Where a control deliberately behaves otherwise, the lists in EditDifferential.cpp
// (Deliberate, MemoDeliberate) say so; such a sequence ends there and counts as no difference.

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace EditDifferential {

// Where the choices of a generated sequence come from.
class Choices
{
public:
    virtual ~Choices() = default;
    // A number in [0, bound); bound > 0.
    virtual int Next(int bound) = 0;
};

// Choices from a seed, the same on every machine.
class SeededChoices : public Choices
{
public:
    explicit SeededChoices(std::uint64_t seed)
        : State(seed)
    { }

    int Next(int bound) override;

private:
    std::uint64_t State;
};

// Choices read from a fuzzer's bytes; zero once they are used up.
class ByteChoices : public Choices
{
public:
    explicit ByteChoices(std::span<const std::uint8_t> bytes)
        : Bytes(bytes)
    { }

    int Next(int bound) override;

private:
    std::span<const std::uint8_t> Bytes;
};

struct Step
{
    enum class Kind {
        Key, // Key with Modifiers
        Type, // Text typed, one key event per code point
        Click, // left click at X, with Modifiers (Shift extends the selection)
        DoubleClick,
        TripleClick,
        Drag, // left button from X to X2, Y2 below the middle of the box at the end
        MiddleClick,
        SetClipboard, // Text put on the clipboard by another program
        SetSelection, // Text made the primary selection by another program
        Wheel // Key notches of the wheel (up when positive), with Modifiers
    };
    Kind What = Kind::Key;
    int Key = 0;
    int Modifiers = 0;
    QString Text;
    int X = 0;
    int X2 = 0;
    int Y2 = 0;
    int Y = 0; // the memo: the row of a click or of the start of a drag
};

enum class Control { Edit, Memo };

struct Case
{
    QString StartText;
    int Width = 300;
    std::vector<Step> Steps;
    Control Target = Control::Edit;
};

Case Generate(Choices &choices, Control target = Control::Edit);

struct Difference
{
    int StepIndex = 0; // the step after which the controls differed; -1: right at the start
    QString Description;
};

// Runs the case on fresh controls. Needs a QApplication.
std::optional<Difference> Run(const Case &testCase);

// A shorter case that still differs: steps dropped, then texts and modifiers simplified.
// At most `runs` runs are spent.
Case Shrink(const Case &testCase, int runs = 400);

// The case as readable lines: the start text, the width and one line per step.
QString Describe(const Case &testCase);

// Sets up what the runs need once per process (a long double-click interval, so that whether
// a click is the third of a triple click never depends on the machine's speed).
void Prepare();

} // namespace EditDifferential

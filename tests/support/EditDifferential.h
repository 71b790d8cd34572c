#pragma once

// A random differential check of TEdit against a bare QLineEdit: sequences of typed text, keys,
// clicks, drags and clipboard changes, made from a seed or from a fuzzer's bytes, run on both
// controls with the same font, width and start text, and compared after every step (text,
// caret, selection, undo and redo, both clipboards, the caret's place on the screen). A
// difference is shrunk to a short sequence before it is reported.
//
// Where TEdit deliberately behaves otherwise, the list in EditDifferential.cpp (Deliberate)
// says so; such a sequence ends there and counts as no difference.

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
        SetSelection // Text made the primary selection by another program
    };
    Kind What = Kind::Key;
    int Key = 0;
    int Modifiers = 0;
    QString Text;
    int X = 0;
    int X2 = 0;
    int Y2 = 0;
};

struct Case
{
    QString StartText;
    int Width = 300;
    std::vector<Step> Steps;
};

Case Generate(Choices &choices);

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

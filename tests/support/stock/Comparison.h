#pragma once

// The program's text controls against the stock widgets whose behaviour they keep: TEdit
// against a bare QLineEdit, TMemo against a bare QPlainTextEdit set up as the memo (no scroll
// bars, Tab leaving it). The same steps run on both, each in a window of its own with the same
// font, size and start text, and they are compared after every step: text, caret, selection,
// undo and redo, both clipboards, the caret's place on the screen and, in the memo, the first
// line shown. Steps come from a script (Step.h), from a seed or from a fuzzer's bytes; a
// difference is shrunk to a short case before it is reported.
//
// Where a control deliberately behaves otherwise, the one list in Deliberate.cpp says so: a case
// that reaches such a difference ends there, and its outcome names it. A step that the stock
// widget cannot take part in as the control does is left out for both (LeftOut in Pairs.cpp).

#include "Step.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class TEdit;
class TMemo;

namespace Stock {

// Where the choices of a generated case come from.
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

// A case of generated keys, typed text in every script, clicks, drags, middle clicks, the
// wheel with modifiers and clipboard changes.
Case Generate(Choices &choices, Control target);
// The steps alone, for a text of a test's own.
std::vector<Step> GenerateSteps(Choices &choices, Control target, int width, int count);

struct Difference
{
    int StepIndex = 0; // the step after which the controls differed; -1: right at the start
    QString Description;
};

// How a case ended: with a difference, at a deliberate difference, or with neither.
struct Outcome
{
    std::optional<Stock::Difference> Difference;
    const char *Deliberate = nullptr; // why, when a deliberate difference ended it
    int StepIndex = 0; // where it ended

    // No difference and no deliberate one: the controls agreed on every step.
    bool Agreed() const { return !Difference && !Deliberate; }
};

class Pair;

// What the two pairs share: a control and its stock widget in their windows, and the one run
// loop that plays steps on both.
class Comparison
{
public:
    Comparison(const Comparison &) = delete;
    Comparison &operator=(const Comparison &) = delete;

    Outcome Play(const std::vector<Step> &steps);
    // A step on one of them alone.
    void ApplyToStock(const Step &step);
    void ApplyToOwn(const Step &step);

protected:
    explicit Comparison(std::unique_ptr<Pair> windows);
    ~Comparison();

    std::unique_ptr<Pair> Windows;
};

// The line edit and the stock widget, each in a top-level window of its own, so that a click
// on one takes no focus from the other; neither takes the focus, so TEdit does not select its
// text on activation.
class LinePair : public Comparison
{
public:
    LinePair(int width, const QString &text);

    QLineEdit *Stock() const;
    TEdit *Own() const;
};

// The memo and the stock widget set up as the program sets up the memo, each in a window of
// its own, neither with the focus.
class MemoPair : public Comparison
{
public:
    MemoPair(int width, const QString &text);

    QPlainTextEdit *Stock() const;
    TMemo *Own() const;
};

// Runs the case on fresh controls. Needs a QApplication.
Outcome Play(const Case &testCase);
// The difference that the case ends in, if any; a deliberate difference counts as none.
std::optional<Difference> Run(const Case &testCase);

// Why a scripted case did not agree: the difference or the deliberate difference that ended
// it, with the case; empty when it agreed.
QString Disagreement(const Case &testCase, const Outcome &outcome);

// A shorter case whose outcome still keeps to `keeps` (by default: it still differs): steps
// dropped, then texts and modifiers simplified. At most `runs` runs are spent.
using Keeps = std::function<bool(const Outcome &outcome)>;
Case Shrink(const Case &testCase, int runs = 400, const Keeps &keeps = {});

// The case as readable lines: the start text, the width and one line per step in the script's
// notation.
QString Describe(const Case &testCase);

// Sets up what the runs need once per process (a long double-click interval, so that whether
// a click is the third of a triple click never depends on the machine's speed).
void Prepare();

} // namespace Stock

#pragma once

// Where each unit of a text stands in a store that every insertion appends to and no removal
// frees, as in Qt's text document: taking a removal back puts the very units it took back in
// place. Qt's widget joins an edit to the undo step before it only where the two are
// neighbours in the text and in that store alike, so the memo keeps the same account to group
// its undo steps as Qt does.

#include <QStringView>
#include <QtGlobal>

#include <cstdint>
#include <vector>

class TextStore
{
public:
    // A run of the text whose units stand side by side in the store.
    struct Piece
    {
        qsizetype Length = 0;
        qsizetype Stored = 0;

        bool operator==(const Piece &) const = default;
    };

    using Pieces = std::vector<Piece>;

    // One change of Qt's document, of which an undo step holds one or more.
    struct Command
    {
        enum class Kind : std::uint8_t {
            Insertion,
            Removal,
            Break // a paragraph break put in or taken out: never joined
        };
        Kind What = Kind::Insertion;
        qsizetype At = 0;
        qsizetype Stored = 0;
        qsizetype Length = 0;
        // Part of an edit made of several changes at once (typing over a selection, a paste,
        // Return, a removed selection); a single change stands alone (a typed character without
        // a selection, Delete or Backspace without one).
        bool Grouped = false;

        bool operator==(const Command &) const = default;
    };

    // A text of length units, set whole.
    void Reset(qsizetype length);

    // Takes [from, from + length) out of the text and returns where its units stood.
    Pieces Take(qsizetype from, qsizetype length);

    // Puts length new units in at position at, appended to the store.
    Piece Append(qsizetype at, qsizetype length);

    // Puts units taken before back in at position at.
    void Put(qsizetype at, const Pieces &pieces);

    // Puts pieces into a list of them at the offset at, joining neighbours in the store.
    static void Insert(Pieces &into, qsizetype at, const Pieces &pieces);

    qsizetype Length() const { return TextLength; }

    const Pieces &Runs() const { return Text; }

    // The changes by which Qt's document puts text in at at, or takes it out there: one for each
    // run of the pieces, and one for each paragraph break (LF) in text.
    static std::vector<Command> Changes(
        Command::Kind kind, qsizetype at, const Pieces &pieces, QStringView text, bool grouped);

private:
    Pieces Text;
    qsizetype TextLength = 0;
    qsizetype StoreLength = 0;
};

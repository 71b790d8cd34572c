#pragma once

// The memo's undo and redo, as Qt's text document keeps them: a step is one or more changes of
// the text, and an edit joins the newest step where Qt's document merges its commands (Join),
// which depends on where the units of both stand in the text store. The history changes no
// text itself: it hands each change to the caller's Replace, between the work that may fail
// and the bookkeeping that may not, so that a failed allocation leaves text and history as
// they were.

#include "TextStore.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class TextHistory
{
public:
    // How Qt's widget makes an edit: as typing (a change of its own, unless it replaces a
    // selection or breaks a paragraph), as Delete or Backspace without a selection (a change
    // of its own), or as several changes at once (Return, a paste, a drop, a removed
    // selection). A paragraph break typed into an empty paragraph is one of several changes
    // before which Qt's widget keeps a step that changes nothing but the paragraph's format:
    // once the break is undone, no edit joins the step below it.
    enum class EditKind : std::uint8_t { Typed, Deleted, Grouped, BreakInEmptyParagraph };

    // Puts text in place of [at, at + length) of the caller's text.
    using Replace = std::function<void(qsizetype at, qsizetype length, const QString &text)>;

    // Forgets every step, for a text of length units set whole.
    void Reset(qsizetype length);

    // Makes the edit that puts inserted (with LF line ends) in place of removed at at, through
    // replace, and records it.
    void Record(
        qsizetype at, const QString &removed, const QString &inserted, EditKind kind, const Replace &replace);

    // The newest step, just recorded, moved the moved units after it back over the passed
    // ones before them (passed 0: forward, which needs nothing more). As in Qt's widget the
    // moved text is the newest in the store, so that typing after it joins it. Undo leaves the
    // caret at undoCaret, redo at redoCaret.
    void RecordMove(qsizetype moved, qsizetype passed, qsizetype undoCaret, qsizetype redoCaret);

    // Takes the newest step back, or puts the newest undone step again, through replace, and
    // returns where the caret goes; -1 when there is no such step.
    qsizetype Undo(const Replace &replace) { return Apply(Done, Undone, true, replace); }

    qsizetype Redo(const Replace &replace) { return Apply(Undone, Done, false, replace); }

    bool IsUndoAvailable() const { return !Done.empty(); }

    bool IsRedoAvailable() const { return !Undone.empty(); }

    // Whether next, following last, joins it into one change, and the joined change: as Qt's
    // document joins typing to the typing before it, and Delete or Backspace to the removal
    // before it. The one rule of joining.
    static bool Join(TextStore::Command &last, const TextStore::Command &next);

private:
    // [At, At + Removed.size()) became Inserted.
    struct Step
    {
        qsizetype At = 0;
        QString Removed;
        QString Inserted;
        // Where undo and redo leave the caret; -1: at the end of the text they put back.
        qsizetype UndoCaret = -1;
        qsizetype RedoCaret = -1;
        // Where the two texts stand in the store, and the last of the changes that Qt's
        // document makes of the step: what the next edit may join.
        TextStore::Pieces RemovedPieces;
        TextStore::Pieces InsertedPieces;
        TextStore::Command Last;
        bool FormatStepBefore = false;
    };

    // A change that stands alone: joined to the newest step, or a step of its own.
    void Add(const TextStore::Command &change, const QString &part);

    qsizetype Apply(std::vector<Step> &from, std::vector<Step> &to, bool undo, const Replace &replace);

    std::vector<Step> Done;
    std::vector<Step> Undone;
    TextStore Store;
    // The step on top of Done is Qt's step that changes only a format (see
    // BreakInEmptyParagraph): no edit joins the step below it.
    bool FormatStepOnTop = false;
};

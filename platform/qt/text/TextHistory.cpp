#include "TextHistory.h"

using Command = TextStore::Command;

void TextHistory::Reset(qsizetype length)
{
    Done.clear();
    Undone.clear();
    Store.Reset(length);
    FormatStepOnTop = false;
}

void TextHistory::Record(
    qsizetype at, const QString &removed, const QString &inserted, EditKind kind, const Replace &replace)
{
    const bool grouped = kind != EditKind::Deleted
        && (kind != EditKind::Typed || !removed.isEmpty() || inserted.contains(u'\n'));
    // The store as the edit leaves it, and the changes Qt's document makes of the edit.
    TextStore store = Store;
    Step step;
    step.At = at;
    step.Removed = removed;
    step.Inserted = inserted;
    step.RemovedPieces = store.Take(at, removed.size());
    if (!inserted.isEmpty())
        step.InsertedPieces = { store.Append(at, inserted.size()) };
    std::vector<Command> changes
        = TextStore::Changes(Command::Kind::Removal, at, step.RemovedPieces, removed, grouped);
    for (const Command &change :
        TextStore::Changes(Command::Kind::Insertion, at, step.InsertedPieces, inserted, grouped))
        changes.push_back(change);
    Done.reserve(Done.size() + changes.size());
    replace(at, removed.size(), inserted);
    Store = std::move(store);
    if (grouped && !changes.empty()) {
        step.Last = changes.back();
        step.FormatStepBefore = kind == EditKind::BreakInEmptyParagraph;
        Done.push_back(std::move(step));
        FormatStepOnTop = false;
    } else {
        qsizetype offset = 0;
        for (const Command &change : changes) {
            const bool insertion = change.What == Command::Kind::Insertion;
            Add(change, insertion ? inserted : removed.sliced(offset, change.Length));
            offset += insertion ? 0 : change.Length;
        }
    }
    if (!changes.empty())
        Undone.clear();
}

void TextHistory::Add(const Command &change, const QString &part)
{
    const TextStore::Pieces pieces { { change.Length, change.Stored } };
    Step *newest = Done.empty() || FormatStepOnTop ? nullptr : &Done.back();
    const Command before = newest ? newest->Last : Command {};
    if (newest && Join(newest->Last, change)) {
        if (change.What == Command::Kind::Insertion) {
            newest->Inserted.insert(change.At - newest->At, part);
            TextStore::Insert(newest->InsertedPieces, change.At - newest->At, pieces);
        } else if (change.At == before.At) {
            TextStore::Insert(newest->RemovedPieces, newest->Removed.size(), pieces);
            newest->Removed += part;
        } else {
            TextStore::Insert(newest->RemovedPieces, 0, pieces);
            newest->Removed.prepend(part);
            newest->At = change.At;
        }
        return;
    }
    Step step;
    step.At = change.At;
    if (change.What == Command::Kind::Insertion) {
        step.Inserted = part;
        step.InsertedPieces = pieces;
    } else {
        step.Removed = part;
        step.RemovedPieces = pieces;
    }
    step.Last = change;
    Done.push_back(std::move(step));
    FormatStepOnTop = false;
}

void TextHistory::RecordMove(qsizetype moved, qsizetype passed, qsizetype undoCaret, qsizetype redoCaret)
{
    Step &step = Done.back();
    if (passed > 0) {
        // The text it moved past comes after it in the store.
        const qsizetype stored = step.InsertedPieces.front().Stored;
        step.InsertedPieces = { { moved, stored + passed }, { passed, stored } };
        Store.Take(step.At, moved + passed);
        Store.Put(step.At, step.InsertedPieces);
        step.Last = TextStore::Changes(Command::Kind::Insertion, step.At, { step.InsertedPieces.front() },
            QStringView(step.Inserted).first(moved), true)
                        .back();
    }
    step.UndoCaret = undoCaret;
    step.RedoCaret = redoCaret;
}

qsizetype TextHistory::Apply(
    std::vector<Step> &from, std::vector<Step> &to, bool undo, const Replace &replace)
{
    if (from.empty())
        return -1;
    Step &step = from.back();
    const QString &out = undo ? step.Inserted : step.Removed;
    const QString &in = undo ? step.Removed : step.Inserted;
    // The units go back where they stood in the store.
    TextStore store = Store;
    store.Take(step.At, out.size());
    store.Put(step.At, undo ? step.RemovedPieces : step.InsertedPieces);
    to.reserve(to.size() + 1);
    replace(step.At, out.size(), in);
    Store = std::move(store);
    FormatStepOnTop = undo && step.FormatStepBefore;
    const qsizetype caret = undo ? step.UndoCaret : step.RedoCaret;
    const qsizetype placed = caret >= 0 ? caret : step.At + in.size();
    to.push_back(std::move(step));
    from.pop_back();
    return placed;
}

bool TextHistory::Join(Command &last, const Command &next)
{
    // A single change joins a single one, and typing an insertion that ends an edit of several.
    const bool insertions = last.What == Command::Kind::Insertion && next.What == Command::Kind::Insertion;
    if (next.Grouped || (last.Grouped && !insertions) || last.What != next.What
        || next.What == Command::Kind::Break)
        return false;
    if (insertions) {
        if (last.At + last.Length != next.At || last.Stored + last.Length != next.Stored)
            return false;
        last.Length += next.Length;
        return true;
    }
    // Delete: the next removal where this one was; Backspace: the one just before it.
    if (last.At == next.At && last.Stored + last.Length == next.Stored) {
        last.Length += next.Length;
        return true;
    }
    if (next.At + next.Length == last.At && next.Stored + next.Length == last.Stored) {
        const qsizetype length = last.Length;
        last = next;
        last.Length += length;
        return true;
    }
    return false;
}

#include "TextStore.h"

#include <algorithm>

namespace {

using Piece = TextStore::Piece;
using Pieces = TextStore::Pieces;

// The index of the piece that starts at position, splitting the one that holds it; the end of
// the list at or past the last piece.
std::size_t SplitAt(Pieces &pieces, qsizetype position)
{
    qsizetype start = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (position <= start)
            return i;
        const qsizetype end = start + pieces[i].Length;
        if (position < end) {
            const Piece tail { end - position, pieces[i].Stored + (position - start) };
            pieces[i].Length = position - start;
            pieces.insert(pieces.begin() + std::ptrdiff_t(i) + 1, tail);
            return i + 1;
        }
        start = end;
    }
    return pieces.size();
}

// Joins the neighbours in [first, last] that stand side by side in the store.
void Coalesce(Pieces &pieces, std::size_t first, std::size_t last)
{
    last = std::min(last, pieces.size() - 1);
    for (std::size_t i = last; i > first; --i) {
        Piece &before = pieces[i - 1];
        if (before.Stored + before.Length == pieces[i].Stored) {
            before.Length += pieces[i].Length;
            pieces.erase(pieces.begin() + std::ptrdiff_t(i));
        }
    }
}

} // namespace

void TextStore::Reset(qsizetype length)
{
    Text.clear();
    if (length > 0)
        Text.push_back({ length, 0 });
    TextLength = StoreLength = length;
}

TextStore::Pieces TextStore::Take(qsizetype from, qsizetype length)
{
    if (length <= 0)
        return {};
    const std::size_t first = SplitAt(Text, from);
    const std::size_t last = SplitAt(Text, from + length);
    Pieces taken(Text.begin() + std::ptrdiff_t(first), Text.begin() + std::ptrdiff_t(last));
    Text.erase(Text.begin() + std::ptrdiff_t(first), Text.begin() + std::ptrdiff_t(last));
    TextLength -= length;
    if (first > 0 && first < Text.size())
        Coalesce(Text, first - 1, first);
    return taken;
}

TextStore::Piece TextStore::Append(qsizetype at, qsizetype length)
{
    const Piece piece { length, StoreLength };
    StoreLength += length;
    Put(at, { piece });
    return piece;
}

void TextStore::Put(qsizetype at, const Pieces &pieces)
{
    Insert(Text, at, pieces);
    for (const Piece &piece : pieces)
        TextLength += piece.Length;
}

void TextStore::Insert(Pieces &into, qsizetype at, const Pieces &pieces)
{
    if (pieces.empty())
        return;
    const std::size_t index = SplitAt(into, at);
    into.insert(into.begin() + std::ptrdiff_t(index), pieces.begin(), pieces.end());
    Coalesce(into, index == 0 ? 0 : index - 1, index + pieces.size());
}

std::vector<TextStore::Command> TextStore::Changes(
    Command::Kind kind, qsizetype at, const Pieces &pieces, QStringView text, bool grouped)
{
    std::vector<Command> changes;
    qsizetype offset = 0;
    const auto add = [&](Command::Kind what, qsizetype stored, qsizetype length) {
        // A removal takes each piece out where the one before it was.
        changes.push_back(
            { what, kind == Command::Kind::Insertion ? at + offset : at, stored, length, grouped });
        offset += length;
    };
    for (const Piece &piece : pieces) {
        qsizetype done = 0;
        while (done < piece.Length) {
            const QStringView rest = text.sliced(offset, piece.Length - done);
            const qsizetype lineEnd = rest.indexOf(u'\n');
            const qsizetype run = lineEnd < 0 ? rest.size() : lineEnd;
            if (run > 0)
                add(kind, piece.Stored + done, run);
            done += run;
            if (lineEnd >= 0) {
                add(Command::Kind::Break, piece.Stored + done, 1);
                ++done;
            }
        }
    }
    return changes;
}

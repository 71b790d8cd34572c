#pragma once

// The sentence with which the edit box starts, with its counts: ASCII only, so its counts are
// the same in every code page.

#include <array>
#include <string_view>
#include <utility>

inline constexpr std::u16string_view StartSentenceText
    = u"Tento text slouzi k analyze znaku v textovem retezci bez ceske diakritiky";
constexpr int StartSentenceVowels = 26;
constexpr int StartSentenceConsonants = 36;
// Index 1 = A ... 26 = Z, as in the analysis state.
constexpr std::array<int, 27> StartSentenceLetterCounts = [] {
    std::array<int, 27> counts {};
    for (const auto &[letter, times] : { std::pair { 'A', 4 }, { 'B', 1 }, { 'C', 2 }, { 'D', 1 },
             { 'E', 10 }, { 'I', 5 }, { 'K', 5 }, { 'L', 2 }, { 'M', 1 }, { 'N', 3 }, { 'O', 3 }, { 'R', 2 },
             { 'S', 2 }, { 'T', 8 }, { 'U', 2 }, { 'V', 2 }, { 'X', 2 }, { 'Y', 2 }, { 'Z', 5 } })
        counts[letter - 'A' + 1] = times;
    return counts;
}();

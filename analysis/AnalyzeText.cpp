#include "AnalyzeText.h"

#include "CodePage.h"

#include <algorithm>

TAnalysisState AnalysisState;

namespace {

constexpr std::size_t ConversionArea = 511;
constexpr int ChartBarStep = 20;

bool IsVowel(int code)
{
    return code == 'A' || code == 'E' || code == 'I' || code == 'O' || code == 'U' || code == 'Y';
}

} // namespace

std::string ToSingleByteText(std::u16string_view text, unsigned codePage)
{
    // Cutting the view first makes a long text cost what 255 units cost.
    const std::u16string_view head = text.substr(0, ShortString::MaxLength);
    if (head.empty())
        return {};
    std::string bytes = WideCharToMultiByte(codePage, head, ConversionArea).value_or(std::string());
    bytes.resize(std::min<std::size_t>(bytes.size(), ShortString::MaxLength));
    return bytes;
}

std::array<UnicodeString, 4> AnalyzeText(std::u16string_view text)
{
    return AnalyzeText(text, GetACP());
}

std::array<UnicodeString, 4> AnalyzeText(std::u16string_view text, unsigned codePage)
{
    TAnalysisState &state = AnalysisState;
    state.ConsonantCount = 0;
    state.VowelCount = 0;
    state.BarStep = ChartBarStep;
    state.LetterCounts.fill(0);
    state.AnalysisText = ShortString(ToSingleByteText(text, codePage));
    state.TextLength = state.AnalysisText.Length();

    for (int i = 0; i < state.TextLength; ++i) {
        // Folding by 32 brings a..z onto A..Z; no other byte lands on a letter.
        int code = state.AnalysisText[i];
        if (code > 'Z')
            code -= 32;
        if (IsVowel(code))
            ++state.VowelCount;
        else if (code >= 'A' && code <= 'Z')
            ++state.ConsonantCount;
        if (code >= 'A' && code <= 'Z')
            ++state.LetterCounts[code - 'A' + 1];
    }

    const int otherCount = state.TextLength - state.ConsonantCount - state.VowelCount;
    return { u"Počet znaků: " + IntToStr(state.TextLength),
        u"Počet samohlásek: " + IntToStr(state.VowelCount),
        u"Počet souhlásek: " + IntToStr(state.ConsonantCount),
        u"Počet jiných znaků: " + IntToStr(otherCount) };
}

UnicodeString ChartDescription(const TAnalysisState &state)
{
    UnicodeString letters;
    for (int letter = 1; letter <= 26; ++letter) {
        if (state.LetterCounts[letter] == 0)
            continue;
        if (!letters.empty())
            letters += u", ";
        letters += char16_t(u'A' + letter - 1);
        letters += u' ' + IntToStr(state.LetterCounts[letter]);
    }
    return u"Výskyty písmen: " + (letters.empty() ? u"žádné" : letters) + u". Samohlásek celkem "
        + IntToStr(state.VowelCount) + u", souhlásek celkem " + IntToStr(state.ConsonantCount) + u'.';
}

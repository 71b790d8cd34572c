#include "AnalyzeText.h"

#include "CodePage.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

TAnalysisState AnalysisState;

namespace {

constexpr qsizetype ConversionArea = 511;
constexpr int ChartBarStep = 20;

bool IsVowel(int code)
{
    return code == 'A' || code == 'E' || code == 'I' || code == 'O' || code == 'U' || code == 'Y';
}

} // namespace

QByteArray ToSingleByteText(QStringView text, unsigned codePage)
{
    // Cutting the view first makes a long text cost what 255 units cost.
    const QStringView head = text.first(std::min<qsizetype>(text.size(), ShortString::MaxLength));
    if (head.isEmpty())
        return {};
    return WideCharToMultiByte(codePage, head, ConversionArea)
        .value_or(QByteArray())
        .left(ShortString::MaxLength);
}

std::array<QString, 4> AnalyzeText(QStringView text)
{
    return AnalyzeText(text, GetACP());
}

std::array<QString, 4> AnalyzeText(QStringView text, unsigned codePage)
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
    return { u"Počet znaků: "_s + QString::number(state.TextLength),
        u"Počet samohlásek: "_s + QString::number(state.VowelCount),
        u"Počet souhlásek: "_s + QString::number(state.ConsonantCount),
        u"Počet jiných znaků: "_s + QString::number(otherCount) };
}

QString ChartDescription(const TAnalysisState &state)
{
    QStringList letters;
    for (int letter = 1; letter <= 26; ++letter) {
        if (state.LetterCounts[letter] > 0)
            letters.append(u"%1 %2"_s.arg(QChar(u'A' + letter - 1)).arg(state.LetterCounts[letter]));
    }
    return u"Výskyty písmen: "_s + (letters.isEmpty() ? u"žádné"_s : letters.join(u", "_s))
        + u". Samohlásek celkem "_s + QString::number(state.VowelCount) + u", souhlásek celkem "_s
        + QString::number(state.ConsonantCount) + u'.';
}

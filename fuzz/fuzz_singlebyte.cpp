// ToSingleByteText and AnalyzeText over any UTF-16 text, lone surrogates included, in every
// code page a locale can choose. The first input byte picks the code page; the rest are the
// text's units, low byte first. Checks the analysis's invariants, that every character gives
// at least one byte and that ASCII characters come through as the bytes of the same value.

#include "AnalyzeText.h"
#include "IcuCodePage.h"
#include "QtString.h"

#include <QString>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <numeric>

using namespace Qt::Literals::StringLiterals;

namespace {

// The values AnsiCodePageForLocale gives, and UTF-8: no locale chooses it, but the conversion
// supports it and it is the one code page that can overflow the 511-byte area.
constexpr std::array CodePages { 1250u, 1251u, 1252u, 1253u, 1254u, 1255u, 1256u, 1257u, 1258u, 874u, 932u,
    936u, 949u, 950u, 65001u };

constexpr std::size_t ConversionArea = 511;
constexpr unsigned Utf8CodePage = 65001;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The conversion of a text equals its characters converted one by one: the code pages here
// are stateless and the best fit works per character. Nothing vanishes: every character gives
// at least one byte, an ASCII character the byte of its own value, half of a surrogate pair a
// single '?', and so does a whole pair outside UTF-8.
void CheckPerCharacter(unsigned codePage, QStringView head, const QByteArray &converted)
{
    QByteArray pieces;
    for (qsizetype i = 0; i < head.size();) {
        const bool isPair = head[i].isHighSurrogate() && i + 1 < head.size() && head[i + 1].isLowSurrogate();
        const QStringView character = head.sliced(i, isPair ? 2 : 1);
        const QByteArray bytes = QByteArray::fromStdString(
            WideCharToMultiByte(codePage, ToUnicodeString(character), ConversionArea).value());
        Check(!bytes.isEmpty());
        if (character[0].unicode() < 0x80)
            Check(bytes == QByteArray(1, static_cast<char>(character[0].unicode())));
        if ((!isPair && character[0].isSurrogate()) || (isPair && codePage != Utf8CodePage))
            Check(bytes == "?");
        pieces += bytes;
        i += character.size();
    }
    Check(pieces == converted);
}

void CheckCounts(const QByteArray &bytes, const std::array<UnicodeString, 4> &labels)
{
    const TAnalysisState &state = AnalysisState;
    Check(QByteArrayView(state.AnalysisText.Bytes()) == bytes);
    Check(state.TextLength == bytes.size() && state.TextLength <= 255);
    Check(state.BarStep == 20);

    // Counted again another way: only ASCII letters count, case folded.
    std::array<int, 27> letters {};
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if ((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z'))
            ++letters[(code & ~0x20) - 'A' + 1];
    }
    Check(state.LetterCounts == letters);

    const int letterSum = std::accumulate(letters.begin() + 1, letters.end(), 0);
    const int vowels = letters[1] + letters[5] + letters[9] + letters[15] + letters[21] + letters[25];
    Check(state.VowelCount == vowels);
    Check(state.VowelCount + state.ConsonantCount == letterSum);
    Check(letterSum <= state.TextLength);
    const int otherCount = state.TextLength - letterSum;
    Check(otherCount >= 0 && otherCount <= 255);

    const std::array<int, 4> numbers { state.TextLength, state.VowelCount, state.ConsonantCount, otherCount };
    for (int i = 0; i < 4; ++i)
        Check(ToQString(labels[i]).endsWith(u": "_s + QString::number(numbers[i])));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const unsigned codePage = CodePages[data[0] % CodePages.size()];
    QString text(static_cast<qsizetype>((size - 1) / 2), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(static_cast<char16_t>(data[1 + 2 * i] | data[2 + 2 * i] << 8));

    const QByteArray bytes = QByteArray::fromStdString(ToSingleByteText(ToUnicodeString(text), codePage));
    Check(bytes.size() <= 255);
    const QStringView head = QStringView(text).first(std::min<qsizetype>(text.size(), 255));
    const auto converted = WideCharToMultiByte(codePage, ToUnicodeString(head), ConversionArea);
    if (head.isEmpty() || !converted) {
        Check(bytes.isEmpty());
    } else {
        const QByteArray whole = QByteArray::fromStdString(*converted);
        Check(bytes == whole.left(255));
        CheckPerCharacter(codePage, head, whole);
    }

    CheckCounts(bytes, AnalyzeText(ToUnicodeString(text), codePage));
    return 0;
}

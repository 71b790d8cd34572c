#include "BestFit.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace {

struct Fact
{
    char16_t Character;
    char16_t Letter;
};

// Where Windows writes an ASCII letter and no Unicode property says so: currency and legal
// signs by their initial, the Icelandic letters by their transliteration, and the look-alikes
// of the old DOS glyph sets (Greek letters, box corners, smileys, notes). Sorted.
constexpr std::array Facts {
    Fact { u'¢', u'c' },
    Fact { u'£', u'L' },
    Fact { u'¥', u'Y' },
    Fact { u'©', u'c' },
    Fact { u'®', u'R' },
    Fact { u'Ð', u'D' },
    Fact { u'Þ', u'T' },
    Fact { u'ð', u'd' },
    Fact { u'þ', u't' },
    Fact { u'Ƒ', u'F' },
    Fact { u'ƒ', u'f' },
    Fact { u'ɡ', u'g' },
    Fact { u'Γ', u'G' },
    Fact { u'Θ', u'T' },
    Fact { u'Σ', u'S' },
    Fact { u'Φ', u'F' },
    Fact { u'Ω', u'O' },
    Fact { u'α', u'a' },
    Fact { u'δ', u'd' },
    Fact { u'ε', u'e' },
    Fact { u'π', u'p' },
    Fact { u'σ', u's' },
    Fact { u'τ', u't' },
    Fact { u'φ', u'f' },
    Fact { u'һ', u'h' },
    Fact { u'ⁿ', u'n' },
    Fact { u'₧', u'P' },
    Fact { u'ℇ', u'E' },
    Fact { u'℘', u'P' },
    Fact { u'℮', u'e' },
    Fact { u'↓', u'v' },
    Fact { u'√', u'v' },
    Fact { u'∟', u'L' },
    Fact { u'∩', u'n' },
    Fact { u'└', u'L' },
    Fact { u'┬', u'T' },
    Fact { u'╘', u'L' },
    Fact { u'╙', u'L' },
    Fact { u'╚', u'L' },
    Fact { u'╤', u'T' },
    Fact { u'╥', u'T' },
    Fact { u'╦', u'T' },
    Fact { u'☺', u'O' },
    Fact { u'☻', u'O' },
    Fact { u'♪', u'd' },
    Fact { u'♫', u'd' },
};

static_assert(std::is_sorted(Facts.begin(), Facts.end(), [](const Fact &left, const Fact &right) {
    return left.Character < right.Character;
}));

char16_t FactFor(char16_t character)
{
    const auto *found
        = std::lower_bound(Facts.begin(), Facts.end(), character, [](const Fact &fact, char16_t value) {
              return fact.Character < value;
          });
    return found != Facts.end() && found->Character == character ? found->Letter : 0;
}

// The other look of one character: the same letter with marks (à), in another font (ℂ),
// width (Ａ) or as a superscript that is a letter of its own (ª, º). Squared, circled and
// compatibility forms (㎞, ⓐ, ĳ) and modifier letters (ʰ) are symbols of their own.
bool IsOtherLook(char16_t character)
{
    switch (u_getIntPropertyValue(character, UCHAR_DECOMPOSITION_TYPE)) {
    case U_DT_CANONICAL:
    case U_DT_FONT:
    case U_DT_WIDE:
    case U_DT_NARROW:
        return true;
    case U_DT_SUPER:
    case U_DT_SUB:
        return u_charType(character) != U_MODIFIER_LETTER;
    default:
        return false;
    }
}

// The first character of the decomposition, when the character is another look of it.
// Windows leaves the letters of Latin Extended Additional (Vietnamese, Welsh, transliterations)
// as '?', though Latin-1 and Latin Extended-A and -B letters lose their marks.
char16_t DecompositionBase(char16_t character)
{
    if (!IsOtherLook(character) || ublock_getCode(character) == UBLOCK_LATIN_EXTENDED_ADDITIONAL)
        return 0;
    UErrorCode error = U_ZERO_ERROR;
    const UNormalizer2 *nfkd = unorm2_getNFKDInstance(&error);
    std::array<UChar, 32> decomposition {};
    const int32_t length = unorm2_getDecomposition(
        nfkd, character, decomposition.data(), static_cast<int32_t>(decomposition.size()), &error);
    // A few CJK compatibility ideographs decompose to characters outside the BMP: no best fit.
    return U_SUCCESS(error) && length > 0 && !U16_IS_SURROGATE(decomposition[0]) ? decomposition[0] : 0;
}

// The base letter that a Latin letter's name gives when no decomposition does: a letter
// with a stroke or bar (ł, ø, đ, ħ, ƶ), a ligature by its first letter (æ, œ), and the
// dotless and sharp forms (ı, ß).
char16_t BaseFromName(char16_t character)
{
    if (u_getIntPropertyValue(character, UCHAR_DECOMPOSITION_TYPE) != U_DT_NONE)
        return 0;
    std::array<char, 128> buffer {};
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = u_charName(
        character, U_UNICODE_CHAR_NAME, buffer.data(), static_cast<int32_t>(buffer.size()), &error);
    if (U_FAILURE(error))
        return 0;
    std::string_view name(buffer.data(), static_cast<size_t>(length));
    const auto skip = [&name](std::string_view prefix) {
        const bool found = name.starts_with(prefix);
        if (found)
            name.remove_prefix(prefix.size());
        return found;
    };
    const bool small = skip("LATIN SMALL ");
    if (!small && !skip("LATIN CAPITAL "))
        return 0;
    if (!skip("LETTER ") && !skip("LIGATURE "))
        return 0;
    if (!skip("DOTLESS "))
        skip("SHARP ");
    // What is left: the letter ("I", "S"), the two letters of a ligature ("AE"), or the letter
    // with its mark ("L WITH STROKE").
    const std::string_view mark = name.size() > 2 ? name.substr(1) : std::string_view();
    const bool isBaseLetter = mark.empty() || mark == " WITH STROKE" || mark == " WITH BAR"
        || mark == " WITH MIDDLE TILDE" || mark == " WITH PALATAL HOOK" || mark == " WITH RETROFLEX HOOK";
    const char letter = name.empty() ? 0 : name[0];
    if (!isBaseLetter || letter < 'A' || letter > 'Z')
        return 0;
    return static_cast<char16_t>(small ? letter - 'A' + 'a' : letter);
}

// The same for the Latin-1 and Latin Extended-A and -B letters, the later phonetic letters
// having no best fit. The names are read once: looking one up costs a microsecond.
char16_t NamedBase(char16_t character)
{
    constexpr char16_t First = 0x80;
    constexpr char16_t Last = 0x24F;
    static const std::array<char16_t, Last - First + 1> bases = [] {
        std::array<char16_t, Last - First + 1> table {};
        for (char16_t latin = First; latin <= Last; ++latin)
            table[latin - First] = BaseFromName(latin);
        return table;
    }();
    return character >= First && character <= Last ? bases[character - First] : 0;
}

} // namespace

char16_t BestFit(char16_t character, const USet *targets)
{
    const auto isTarget = [targets](char16_t candidate) {
        return candidate != 0 && uset_contains(targets, candidate);
    };
    if (const char16_t fact = FactFor(character); isTarget(fact))
        return fact;
    if (const char16_t base = DecompositionBase(character); isTarget(base))
        return base;
    if (const char16_t base = NamedBase(character); isTarget(base))
        return base;
    return u'?';
}

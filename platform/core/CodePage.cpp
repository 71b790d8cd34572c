#include "CodePage.h"

#include <QtGlobal>

#include <unicode/ucnv.h>
#include <unicode/unorm2.h>
#include <unicode/uset.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

struct LanguageCodePage
{
    const char *Language;
    unsigned CodePage;
};

// Windows' ANSI code page for each language that does not use 1252.
constexpr std::array LanguageCodePages {
    LanguageCodePage { "cs", 1250 },
    LanguageCodePage { "sk", 1250 },
    LanguageCodePage { "pl", 1250 },
    LanguageCodePage { "hu", 1250 },
    LanguageCodePage { "hr", 1250 },
    LanguageCodePage { "sl", 1250 },
    LanguageCodePage { "ro", 1250 },
    LanguageCodePage { "sq", 1250 },
    LanguageCodePage { "bs", 1250 },
    LanguageCodePage { "ru", 1251 },
    LanguageCodePage { "uk", 1251 },
    LanguageCodePage { "bg", 1251 },
    LanguageCodePage { "be", 1251 },
    LanguageCodePage { "mk", 1251 },
    LanguageCodePage { "sr", 1251 },
    LanguageCodePage { "el", 1253 },
    LanguageCodePage { "tr", 1254 },
    LanguageCodePage { "az", 1254 },
    LanguageCodePage { "he", 1255 },
    LanguageCodePage { "ar", 1256 },
    LanguageCodePage { "fa", 1256 },
    LanguageCodePage { "ur", 1256 },
    LanguageCodePage { "lt", 1257 },
    LanguageCodePage { "lv", 1257 },
    LanguageCodePage { "et", 1257 },
    LanguageCodePage { "vi", 1258 },
    LanguageCodePage { "th", 874 },
    LanguageCodePage { "ja", 932 },
    LanguageCodePage { "zh", 936 },
    LanguageCodePage { "ko", 949 },
};

constexpr unsigned OwnLanguageCodePage = 1250;
constexpr unsigned Utf8CodePage = 65001;

// One open converter per code page, with the set of characters it maps, kept for the run.
struct CodePageConverter
{
    icu::LocalUConverterPointer Converter;
    icu::LocalUSetPointer Mapped;
    // False for ICU's 932, which follows IBM in swapping the controls 0x1A, 0x1C and 0x7F;
    // Windows keeps every ASCII character as the byte of the same value.
    bool KeepsAscii = true;
    // For a single-byte code page, the character of each byte: decoding by table is several
    // times faster than ICU's converter on long texts.
    std::optional<std::array<QChar, 256>> ByteToChar;
};

bool ConvertsAsciiUnchanged(UConverter *converter)
{
    std::array<UChar, 128> ascii {};
    std::iota(ascii.begin(), ascii.end(), UChar(0));
    std::array<char, 256> bytes {};
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length
        = ucnv_fromUChars(converter, bytes.data(), bytes.size(), ascii.data(), ascii.size(), &error);
    return U_SUCCESS(error) && std::equal(ascii.begin(), ascii.end(), bytes.begin(), bytes.begin() + length);
}

std::optional<std::array<QChar, 256>> SingleByteTable(UConverter *converter)
{
    std::array<QChar, 256> table {};
    for (int byte = 0; byte < 256; ++byte) {
        const char source = static_cast<char>(byte);
        std::array<UChar, 4> units {};
        UErrorCode error = U_ZERO_ERROR;
        const int32_t length = ucnv_toUChars(converter, units.data(), units.size(), &source, 1, &error);
        if (U_FAILURE(error) || length != 1)
            return std::nullopt;
        // A byte below 0x80 is that ASCII character in every code page.
        table[byte] = byte < 0x80 ? QChar(byte) : QChar(units[0]);
    }
    return table;
}

CodePageConverter *ConverterFor(unsigned codePage)
{
    static std::unordered_map<unsigned, CodePageConverter> converters;
    const auto [found, isNew] = converters.try_emplace(codePage);
    CodePageConverter &entry = found->second;
    if (isNew) {
        const std::string name = codePage == Utf8CodePage ? "UTF-8" : "windows-" + std::to_string(codePage);
        UErrorCode error = U_ZERO_ERROR;
        icu::LocalUConverterPointer converter(ucnv_open(name.c_str(), &error));
        if (U_FAILURE(error))
            return nullptr;
        icu::LocalUSetPointer mapped(uset_openEmpty());
        ucnv_setFallback(converter.getAlias(), true);
        // Windows writes '?' for what a code page lacks, also in the double-byte code pages.
        ucnv_setSubstChars(converter.getAlias(), "?", 1, &error);
        ucnv_getUnicodeSet(converter.getAlias(), mapped.getAlias(), UCNV_ROUNDTRIP_AND_FALLBACK_SET, &error);
        uset_freeze(mapped.getAlias());
        if (U_SUCCESS(error)) {
            entry.KeepsAscii = ConvertsAsciiUnchanged(converter.getAlias());
            if (ucnv_getMaxCharSize(converter.getAlias()) == 1)
                entry.ByteToChar = SingleByteTable(converter.getAlias());
            entry.Converter = std::move(converter);
            entry.Mapped = std::move(mapped);
        }
    }
    return entry.Converter.isValid() ? &entry : nullptr;
}

// Our best fit: a character the code page lacks becomes the first character of its canonical
// decomposition when the code page holds that one (à -> a in 1250). Others stay for the
// converter to replace with '?'.
QString WithBestFit(QStringView text, const USet *mapped)
{
    UErrorCode error = U_ZERO_ERROR;
    const UNormalizer2 *nfd = unorm2_getNFDInstance(&error);
    if (U_FAILURE(error))
        return text.toString();
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t character = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            character = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (!uset_contains(mapped, static_cast<UChar32>(character))) {
            std::array<UChar, 32> decomposition {};
            if (unorm2_getDecomposition(
                    nfd, static_cast<UChar32>(character), decomposition.data(), decomposition.size(), &error)
                    > 0
                && U_SUCCESS(error)) {
                UChar32 first = 0;
                int32_t index = 0;
                U16_NEXT_UNSAFE(decomposition.data(), index, first);
                if (uset_contains(mapped, first))
                    character = static_cast<char32_t>(first);
            }
            error = U_ZERO_ERROR;
        }
        result += QChar::fromUcs4(character);
    }
    return result;
}

} // namespace

unsigned AnsiCodePageForLocale(const QByteArray &localeName)
{
    // "language_TERRITORY.codeset@modifier": only the language and, for Chinese, the territory matter.
    const auto endOf = [&](qsizetype from, const char *separators) {
        qsizetype end = from;
        while (end < localeName.size() && !std::strchr(separators, localeName[end]))
            ++end;
        return end;
    };
    const qsizetype languageEnd = endOf(0, "_.@");
    const QByteArray language = localeName.left(languageEnd).toLower();
    if (language.isEmpty() || language == "c" || language == "posix")
        return OwnLanguageCodePage;
    if (language == "zh" && languageEnd < localeName.size() && localeName[languageEnd] == '_') {
        const QByteArray territory
            = localeName.mid(languageEnd + 1, endOf(languageEnd + 1, ".@") - languageEnd - 1).toUpper();
        if (territory == "TW" || territory == "HK" || territory == "MO")
            return 950;
    }
    for (const LanguageCodePage &entry : LanguageCodePages) {
        if (language == entry.Language)
            return entry.CodePage;
    }
    return 1252;
}

unsigned GetACP()
{
    static const unsigned codePage = [] {
        for (const char *variable : { "LC_ALL", "LC_CTYPE", "LANG" }) {
            const QByteArray value = qgetenv(variable);
            if (!value.isEmpty())
                return AnsiCodePageForLocale(value);
        }
        return OwnLanguageCodePage;
    }();
    return codePage;
}

std::optional<QByteArray> WideCharToMultiByte(unsigned codePage, QStringView text, qsizetype outputSize)
{
    CodePageConverter *entry = ConverterFor(codePage);
    if (!entry)
        return std::nullopt;
    const QString fitted = WithBestFit(text, entry->Mapped.getAlias());
    QByteArray bytes(outputSize, Qt::Uninitialized);
    std::vector<int32_t> offsets(entry->KeepsAscii ? 0 : bytes.size());
    const auto *source = reinterpret_cast<const UChar *>(fitted.utf16());
    char *target = bytes.data();
    UErrorCode error = U_ZERO_ERROR;
    ucnv_resetFromUnicode(entry->Converter.getAlias());
    ucnv_fromUnicode(entry->Converter.getAlias(), &target, bytes.data() + bytes.size(), &source,
        source + fitted.size(), offsets.empty() ? nullptr : offsets.data(), true, &error);
    if (U_FAILURE(error))
        return std::nullopt;
    bytes.truncate(target - bytes.data());
    // Every code page writes an ASCII character as one byte, so the byte takes its value.
    for (qsizetype i = 0; i < bytes.size() && !offsets.empty(); ++i) {
        if (offsets[i] >= 0 && fitted[offsets[i]].unicode() < 0x80)
            bytes[i] = static_cast<char>(fitted[offsets[i]].unicode());
    }
    return bytes;
}

QString MultiByteToWideChar(unsigned codePage, QByteArrayView bytes)
{
    CodePageConverter *entry = ConverterFor(codePage);
    if (!entry)
        return {};
    if (entry->ByteToChar) {
        QString text(bytes.size(), Qt::Uninitialized);
        std::transform(bytes.begin(), bytes.end(), text.begin(), [&table = *entry->ByteToChar](char byte) {
            return table[static_cast<unsigned char>(byte)];
        });
        return text;
    }
    // A byte gives at most one unit in the double-byte code pages, a replaced invalid byte
    // too; the text grows should a converter ever give more.
    QString text(bytes.size(), Qt::Uninitialized);
    // The offsets, needed to put back the ASCII bytes, cover one piece of the input at a
    // time: for the whole of it they would take eight bytes for every byte.
    constexpr qsizetype Piece = 64 * 1024;
    std::vector<int32_t> offsets(entry->KeepsAscii ? 0 : Piece);
    const char *source = bytes.data();
    const char *const sourceEnd = bytes.data() + bytes.size();
    qsizetype written = 0;
    ucnv_resetToUnicode(entry->Converter.getAlias());
    for (;;) {
        if (written == text.size())
            text.resize(text.size() + text.size() / 2 + 16);
        auto *const begin = reinterpret_cast<UChar *>(text.data());
        UChar *target = begin + written;
        const qsizetype room = text.size() - written;
        UChar *const targetEnd = target + (offsets.empty() ? room : std::min<qsizetype>(room, Piece));
        const char *const pieceStart = source;
        const char *const pieceEnd = sourceEnd - source > Piece ? source + Piece : sourceEnd;
        UErrorCode error = U_ZERO_ERROR;
        ucnv_toUnicode(entry->Converter.getAlias(), &target, targetEnd, &source, pieceEnd,
            offsets.empty() ? nullptr : offsets.data(), pieceEnd == sourceEnd, &error);
        // A byte below 0x80 that starts a character is that ASCII character in every code page.
        for (qsizetype i = 0; i < target - (begin + written) && !offsets.empty(); ++i) {
            if (offsets[i] >= 0 && static_cast<unsigned char>(pieceStart[offsets[i]]) < 0x80)
                begin[written + i] = static_cast<UChar>(pieceStart[offsets[i]]);
        }
        written = target - begin;
        if (error == U_BUFFER_OVERFLOW_ERROR)
            continue;
        if (U_FAILURE(error) || source == sourceEnd)
            break;
    }
    text.truncate(written);
    text.squeeze();
    return text;
}

#include "IcuConverter.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

constexpr unsigned Utf8CodePage = 65001;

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

// The one character that a byte alone decodes to, if it is one.
std::optional<UChar> DecodedByte(UConverter *converter, int byte)
{
    const char source = static_cast<char>(byte);
    std::array<UChar, 4> units {};
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(converter, units.data(), units.size(), &source, 1, &error);
    return U_SUCCESS(error) && length == 1 ? std::optional(units[0]) : std::nullopt;
}

std::optional<std::array<QChar, 256>> SingleByteTable(UConverter *converter)
{
    std::array<QChar, 256> table {};
    for (int byte = 0; byte < 256; ++byte) {
        const std::optional<UChar> decoded = DecodedByte(converter, byte);
        if (!decoded)
            return std::nullopt;
        // A byte below 0x80 is that ASCII character in every code page.
        table[byte] = byte < 0x80 ? QChar(byte) : QChar(*decoded);
    }
    return table;
}

icu::LocalUSetPointer SingleByteCharacters(UConverter *converter)
{
    icu::LocalUSetPointer characters(uset_openEmpty());
    // A byte below 0x80 is that ASCII character in every code page.
    uset_addRange(characters.getAlias(), 0, 0x7F);
    for (int byte = 0x80; byte < 256; ++byte) {
        if (const std::optional<UChar> decoded = DecodedByte(converter, byte))
            uset_add(characters.getAlias(), *decoded);
    }
    uset_freeze(characters.getAlias());
    return characters;
}

} // namespace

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
            entry.SingleBytes = SingleByteCharacters(entry.Converter.getAlias());
        }
    }
    return entry.Converter.isValid() ? &entry : nullptr;
}

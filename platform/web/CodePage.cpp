// The ANSI code page in the browser: the language's code page by the table that Linux uses,
// and its conversion and decoding from the table that the build wrote from the Linux
// conversion (cp<code page>.bin beside the page), which the page's head fetches at once.

#include "CodePage.h"

#include "Exceptions.h"
#include "LocaleCodePage.h"
#include "Page.h"
#include "TextFile.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Conversion
{
    std::uint32_t Code;
    std::uint16_t Bytes;
    std::uint8_t Length;
};

struct CodePageTable
{
    std::uint8_t Fallback = '?';
    std::vector<Conversion> Conversions; // in the order of code points
    std::uint16_t Units[256] = {}; // 0xFFFF for a lead byte
    // For each lead byte, the unit of the lead alone and then one for every trail byte.
    std::vector<std::vector<std::uint16_t>> Pairs = std::vector<std::vector<std::uint16_t>>(256);
};

class Reader
{
public:
    explicit Reader(const std::string &bytes)
        : Bytes(bytes)
    { }

    unsigned Take(int count)
    {
        unsigned value = 0;
        for (int i = 0; i < count; ++i) {
            if (At >= Bytes.size())
                throw Exception(u"The code page table is damaged");
            value |= unsigned(std::uint8_t(Bytes[At++])) << (8 * i);
        }
        return value;
    }

private:
    const std::string &Bytes;
    std::size_t At = 0;
};

CodePageTable ReadTable(unsigned codePage, const std::string &bytes)
{
    Reader reader(bytes);
    if (reader.Take(4) != 0x31504341 || reader.Take(4) != codePage)
        throw Exception(u"The code page table is damaged");
    CodePageTable read;
    read.Fallback = std::uint8_t(reader.Take(2));
    read.Conversions.resize(reader.Take(4));
    for (Conversion &conversion : read.Conversions)
        conversion = { reader.Take(4), std::uint16_t(reader.Take(2)), std::uint8_t(reader.Take(1)) };
    for (std::uint16_t &unit : read.Units)
        unit = std::uint16_t(reader.Take(2));
    for (unsigned leads = reader.Take(4); leads > 0; --leads) {
        std::vector<std::uint16_t> &pairs = read.Pairs[reader.Take(1)];
        pairs.resize(257);
        for (std::uint16_t &unit : pairs)
            unit = std::uint16_t(reader.Take(2));
    }
    return read;
}

// The code pages that the build writes tables for.
constexpr unsigned TableCodePages[] = { WEB_CODE_PAGES };

// The table of a code page, read when it is first asked for from the answer that the page's
// head fetched; null for a code page without one. The program asks only for the code page of
// the run. A table that could not be had raises its failure, the file-open error naming its
// address, at every use: nothing is counted without it.
const CodePageTable *TableOf(unsigned codePage)
{
    if (std::find(std::begin(TableCodePages), std::end(TableCodePages), codePage) == std::end(TableCodePages))
        return nullptr;

    struct Known
    {
        std::unique_ptr<CodePageTable> Table;
        std::exception_ptr Failure;
    };

    static std::map<unsigned, Known> tables;
    const auto [found, first] = tables.try_emplace(codePage);
    Known &known = found->second;
    if (first) {
        try {
            const std::string ascii = "cp" + std::to_string(codePage) + ".bin";
            const UnicodeString name(ascii.begin(), ascii.end());
            const int length = PageStartFile(name.data(), int(name.size()));
            if (length < 0)
                throw TakenFileFailure();
            known.Table = std::make_unique<CodePageTable>(ReadTable(codePage, TakenBytes(length)));
        } catch (...) {
            known.Failure = std::current_exception();
        }
    }
    if (known.Failure)
        std::rethrow_exception(known.Failure);
    return known.Table.get();
}

constexpr unsigned Utf8CodePage = 65001;

// UTF-8, which needs no table; a lone surrogate is '?', as on Linux.
std::optional<std::string> ToUtf8(std::u16string_view text, std::size_t outputSize)
{
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00
            && text[i + 1] < 0xE000)
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (code >= 0xD800 && code < 0xE000)
            code = u'?';
        if (code < 0x80) {
            bytes += char(code);
        } else if (code < 0x800) {
            bytes += char(0xC0 | code >> 6);
            bytes += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            bytes += char(0xE0 | code >> 12);
            bytes += char(0x80 | (code >> 6 & 0x3F));
            bytes += char(0x80 | (code & 0x3F));
        } else {
            bytes += char(0xF0 | code >> 18);
            bytes += char(0x80 | (code >> 12 & 0x3F));
            bytes += char(0x80 | (code >> 6 & 0x3F));
            bytes += char(0x80 | (code & 0x3F));
        }
        if (bytes.size() > outputSize)
            return std::nullopt;
    }
    return bytes;
}

} // namespace

unsigned GetACP()
{
    static const unsigned codePage = [] {
        const UnicodeString units = TakenText(PageLocaleName());
        return AnsiCodePageForLocale(ToUtf8(units, 3 * units.size()).value_or(std::string()));
    }();
    return codePage;
}

// Each character on its own, as the Linux conversion does: a pair of surrogates is one code
// point, a lone surrogate a unit of its own.
// A table that could not be had raises the file-open error.
std::optional<std::string> WideCharToMultiByte(
    unsigned codePage, std::u16string_view text, std::size_t outputSize)
{
    if (codePage == Utf8CodePage)
        return ToUtf8(text, outputSize);
    const CodePageTable *known = TableOf(codePage);
    if (!known)
        return std::nullopt;
    const CodePageTable &table = *known;
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t code = text[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00
            && text[i + 1] < 0xE000)
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        const auto found = std::lower_bound(table.Conversions.begin(), table.Conversions.end(), code,
            [](const Conversion &conversion, std::uint32_t value) {
                return conversion.Code < value;
            });
        if (found == table.Conversions.end() || found->Code != code) {
            bytes += char(table.Fallback);
        } else if (found->Length == 1) {
            bytes += char(found->Bytes);
        } else {
            bytes += char(found->Bytes >> 8);
            bytes += char(found->Bytes & 0xFF);
        }
        if (bytes.size() > outputSize)
            return std::nullopt;
    }
    return bytes;
}

UnicodeString AnsiToUnicode(std::string_view bytes)
{
    const CodePageTable *found = TableOf(GetACP());
    if (!found)
        throw Exception(u"The table of the code page cannot be had");
    const CodePageTable &table = *found;
    UnicodeString text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint8_t byte = std::uint8_t(bytes[i]);
        if (table.Units[byte] != 0xFFFF) {
            text += char16_t(table.Units[byte]);
            continue;
        }
        const std::vector<std::uint16_t> &pairs = table.Pairs[byte];
        const std::uint16_t pair = i + 1 < bytes.size() ? pairs[1 + std::uint8_t(bytes[i + 1])] : 0;
        if (pair != 0) {
            text += char16_t(pair);
            ++i;
        } else {
            text += char16_t(pairs[0]);
        }
    }
    return text;
}

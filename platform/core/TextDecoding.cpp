#include "TextDecoding.h"

#include "CodePage.h"
#include "Exceptions.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

enum class Form { Utf8, Utf16LE, Utf16BE, Ansi };

struct Mark
{
    Form Encoding;
    std::string_view Bytes;
};

// In the order they are tried.
constexpr Mark Marks[] = {
    { Form::Utf8, "\xEF\xBB\xBF" },
    { Form::Utf16LE, "\xFF\xFE" },
    { Form::Utf16BE, "\xFE\xFF" },
};

Mark MarkOf(std::string_view bytes)
{
    for (const Mark &mark : Marks) {
        if (bytes.substr(0, mark.Bytes.size()) == mark.Bytes)
            return mark;
    }
    return { Form::Ansi, {} };
}

// The bytes that hold the text before its first NUL. Only U+0000 is written as a zero byte
// in the ANSI code pages and in UTF-8, or as a zero unit in UTF-16, so the bytes after it
// need not be decoded: a gigabyte of zeros does not become two gigabytes of text. UTF-8 is
// still checked to its end, since one invalid sequence anywhere empties the text.
std::string_view BeforeNul(Form form, std::string_view bytes)
{
    if (form == Form::Utf16LE || form == Form::Utf16BE) {
        // A zero unit reads the same in either byte order. Four units at a time: most text
        // in UTF-16 has a zero byte in every other place, so a search for a zero byte would
        // stop at nearly every unit.
        const std::size_t units = bytes.size() / 2;
        std::size_t i = 0;
        for (; i + 4 <= units; i += 4) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + 2 * i, 8);
            if (((word - 0x0001000100010001u) & ~word & 0x8000800080008000u) != 0)
                break;
        }
        for (; i < units; ++i) {
            if (bytes[2 * i] == '\0' && bytes[2 * i + 1] == '\0')
                return bytes.substr(0, 2 * i);
        }
        return bytes;
    }
    const std::size_t nul = bytes.find('\0');
    if (nul == std::string_view::npos)
        return bytes;
    if (form == Form::Utf8 && DecodeStrictUtf8(bytes.substr(nul), nullptr) == std::string_view::npos)
        return {};
    return bytes.substr(0, nul);
}

// Every two bytes one code unit, unchecked; an odd last byte is dropped.
void DecodeUtf16(std::string_view bytes, bool bigEndian, TextBuffer &text)
{
    const std::size_t units = bytes.size() / 2;
    char16_t *out = text.Resize(units);
    if (bigEndian == (std::endian::native == std::endian::big)) {
        std::memcpy(out, bytes.data(), 2 * units);
        return;
    }
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    for (std::size_t i = 0; i < units; ++i)
        out[i] = char16_t(in[2 * i] << 8 | in[2 * i + 1]);
}

// A CR without its LF after it, or an LF without its CR before it, among the units before end.
bool IsLoneBreak(const char16_t *units, std::size_t i, std::size_t end)
{
    if (units[i] == u'\r')
        return i + 1 == end || units[i + 1] != u'\n';
    return units[i] == u'\n' && (i == 0 || units[i - 1] != u'\r');
}

// Every CR LF, lone CR and lone LF to CR LF, in place: the text grows by the halves its breaks
// lack (for a large text a move of its pages rather than a copy) and is rewritten from its
// end, so a load never holds two copies.
void NormalizeLineBreaks(TextBuffer &text)
{
    const std::size_t end = text.Size();
    const char16_t *units = text.Units();
    // Both breaks are at most U+000D, so most units are passed over on one comparison.
    std::size_t added = 0;
    for (std::size_t i = 0; i < end; ++i) {
        if (units[i] <= u'\r' && IsLoneBreak(units, i, end))
            ++added;
    }
    if (added == 0)
        return;
    char16_t *chars = text.Resize(end + added);
    // Until the last break is written, out stays at least two past i, so what IsLoneBreak
    // reads after i has not been overwritten yet.
    std::size_t out = end + added;
    for (std::size_t i = end - 1; added > 0; --i) {
        if (chars[i] <= u'\r' && IsLoneBreak(chars, i, end)) {
            chars[--out] = u'\n';
            chars[--out] = u'\r';
            --added;
        } else {
            chars[--out] = chars[i];
        }
    }
}

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

class StringBuffer : public TextBuffer
{
public:
    char16_t *Resize(std::size_t units) override
    {
        Text.resize(units);
        return Text.data();
    }

    void SetAnsi(std::string_view bytes) override { Text = AnsiToUnicode(bytes); }

    char16_t *Units() override { return Text.data(); }

    std::size_t Size() const override { return Text.size(); }

    UnicodeString Text;
};

} // namespace

std::size_t DecodeStrictUtf8(std::string_view bytes, char16_t *out)
{
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < size) {
        // Eight ASCII bytes at a time, the most common case by far.
        if (size - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, in + i, 8);
            if ((word & 0x8080808080808080u) == 0) {
                if (out) {
                    for (int k = 0; k < 8; ++k)
                        out[units + k] = in[i + k];
                }
                units += 8;
                i += 8;
                continue;
            }
        }
        const unsigned char lead = in[i];
        if (lead < 0x80) {
            if (out)
                out[units] = lead;
            ++units;
            ++i;
            continue;
        }
        // The second byte's range depends on the lead, which rules out overlong forms,
        // surrogates and code points beyond U+10FFFF.
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return std::string_view::npos;
        }
        if (size - i < length || in[i + 1] < low || in[i + 1] > high)
            return std::string_view::npos;
        for (std::size_t k = 2; k < length; ++k) {
            if (!IsContinuation(in[i + k]))
                return std::string_view::npos;
        }
        char32_t code = lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            code = code << 6 | (in[i + k] & 0x3F);
        if (code < 0x10000) {
            if (out)
                out[units] = char16_t(code);
            ++units;
        } else {
            if (out) {
                out[units] = char16_t(0xD7C0 + (code >> 10));
                out[units + 1] = char16_t(0xDC00 | (code & 0x3FF));
            }
            units += 2;
        }
        i += length;
    }
    return units;
}

void DecodeTextFile(std::string_view bytes, TextBuffer &text)
{
    const Mark mark = MarkOf(bytes);
    const std::string_view body = BeforeNul(mark.Encoding, bytes.substr(mark.Bytes.size()));
    switch (mark.Encoding) {
    case Form::Utf8: {
        // A sequence of n bytes gives at most n units.
        const std::size_t units = DecodeStrictUtf8(body, text.Resize(body.size()));
        text.Resize(units == std::string_view::npos ? 0 : units);
        break;
    }
    case Form::Utf16LE:
    case Form::Utf16BE:
        DecodeUtf16(body, mark.Encoding == Form::Utf16BE, text);
        break;
    case Form::Ansi:
        text.SetAnsi(body);
        break;
    }
    NormalizeLineBreaks(text);
}

UnicodeString DecodeTextFile(std::string_view bytes)
{
    try {
        StringBuffer text;
        DecodeTextFile(bytes, text);
        return std::move(text.Text);
    } catch (const std::bad_alloc &) {
        throw EOutOfMemory();
    }
}

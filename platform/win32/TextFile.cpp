#include "TextFile.h"

#include "Exceptions.h"
#include "SystemCodePage.h"
#include "Win32.h"

#include <cstdint>
#include <memory>
#include <new>

namespace {

// Every two bytes one code unit, unchecked; an odd last byte is dropped.
UnicodeString Utf16(std::string_view bytes, bool bigEndian)
{
    UnicodeString text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto first = std::uint8_t(bytes[2 * i]);
        const auto second = std::uint8_t(bytes[2 * i + 1]);
        text[i] = bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
    }
    return text;
}

// Cut at the first NUL, then every CR LF, lone CR and lone LF as CR LF.
UnicodeString Lines(UnicodeString text)
{
    const std::size_t nul = text.find(u'\0');
    if (nul != UnicodeString::npos)
        text.resize(nul);
    UnicodeString lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines += u"\r\n";
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            lines += c;
        }
    }
    return lines;
}

UnicodeString Decode(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return SystemStrictUtf8(bytes.substr(3)).value_or(UnicodeString());
    if (bytes.substr(0, 2) == "\xFF\xFE")
        return Utf16(bytes.substr(2), false);
    if (bytes.substr(0, 2) == "\xFE\xFF")
        return Utf16(bytes.substr(2), true);
    return SystemToWideChar(RunAnsiCodePage(), bytes);
}

[[noreturn]] void RaiseOpenError(const UnicodeString &fileName, DWORD error)
{
    UnicodeString path = fileName;
    const DWORD length = GetFullPathNameW(Wide(fileName), 0, nullptr, nullptr);
    if (length > 0) {
        std::wstring full(length, L'\0');
        const DWORD written = GetFullPathNameW(Wide(fileName), length, full.data(), nullptr);
        if (written > 0 && written < length)
            path = FromWide(full.data(), written);
    }
    throw EFOpenError(u"Cannot open file \"" + path + u"\". " + SystemMessage(error));
}

struct FileCloser
{
    void operator()(HANDLE file) const { CloseHandle(file); }
};

} // namespace

UnicodeString DecodeTextFile(std::string_view bytes)
{
    try {
        return Lines(Decode(bytes));
    } catch (const std::bad_alloc &) {
        throw EOutOfMemory();
    }
}

UnicodeString LoadTextFile(const UnicodeString &fileName)
{
    const HANDLE handle = CreateFileW(Wide(fileName), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        RaiseOpenError(fileName, GetLastError());
    const std::unique_ptr<void, FileCloser> file(handle);

    LARGE_INTEGER size {};
    if (!GetFileSizeEx(handle, &size))
        RaiseOpenError(fileName, GetLastError());
    if (size.QuadPart > INT32_MAX)
        RaiseOpenError(fileName, ERROR_FILE_TOO_LARGE);

    std::string bytes;
    try {
        bytes.assign(std::size_t(size.QuadPart), '\0');
    } catch (const std::bad_alloc &) {
        throw EOutOfMemory();
    }
    // One read; bytes it did not give stay zero and so end the text there.
    DWORD read = 0;
    if (!bytes.empty())
        ReadFile(handle, bytes.data(), DWORD(bytes.size()), &read, nullptr);
    return DecodeTextFile(bytes);
}

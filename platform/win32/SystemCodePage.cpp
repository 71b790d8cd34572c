#include "SystemCodePage.h"

#include "Exceptions.h"
#include "Win32.h"

#include <climits>

unsigned SystemAnsiCodePage()
{
    return ::GetACP();
}

// No flags and no default character of ours: the system's best fit and the code page's own
// default character, as every Windows program that converts this way gets.
std::optional<std::string> SystemToMultiByte(
    unsigned codePage, std::u16string_view text, std::size_t outputSize)
{
    if (text.empty())
        return std::string();
    if (text.size() > std::size_t(INT_MAX))
        return std::nullopt;
    const auto *wide = reinterpret_cast<const wchar_t *>(text.data());
    const int length
        = ::WideCharToMultiByte(codePage, 0, wide, int(text.size()), nullptr, 0, nullptr, nullptr);
    if (length <= 0 || std::size_t(length) > outputSize)
        return std::nullopt;
    std::string bytes(std::size_t(length), '\0');
    if (::WideCharToMultiByte(codePage, 0, wide, int(text.size()), bytes.data(), length, nullptr, nullptr)
        != length)
        return std::nullopt;
    return bytes;
}

namespace {

std::optional<UnicodeString> ToWide(unsigned codePage, DWORD flags, std::string_view bytes)
{
    if (bytes.empty())
        return UnicodeString();
    if (bytes.size() > std::size_t(INT_MAX))
        throw EOutOfMemory();
    const int length = ::MultiByteToWideChar(codePage, flags, bytes.data(), int(bytes.size()), nullptr, 0);
    if (length <= 0)
        return std::nullopt;
    UnicodeString text;
    try {
        text.resize(std::size_t(length));
    } catch (const std::bad_alloc &) {
        throw EOutOfMemory();
    }
    if (::MultiByteToWideChar(codePage, flags, bytes.data(), int(bytes.size()),
            reinterpret_cast<wchar_t *>(text.data()), length)
        != length)
        return std::nullopt;
    return text;
}

} // namespace

UnicodeString SystemToWideChar(unsigned codePage, std::string_view bytes)
{
    return ToWide(codePage, 0, bytes).value_or(UnicodeString());
}

#include "TextFile.h"

#include "Exceptions.h"
#include "TextDecoding.h"
#include "Win32.h"

#include <cstdint>
#include <memory>
#include <new>

namespace {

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
    throw FileOpenError(path, SystemMessage(error));
}

struct FileCloser
{
    void operator()(HANDLE file) const { CloseHandle(file); }
};

} // namespace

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

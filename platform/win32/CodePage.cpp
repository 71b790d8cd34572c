#include "CodePage.h"

#include "SystemCodePage.h"

// Read once: the code page of the run is the one in force when it starts.
unsigned GetACP()
{
    static const unsigned codePage = SystemAnsiCodePage();
    return codePage;
}

std::optional<std::string> WideCharToMultiByte(
    unsigned codePage, std::u16string_view text, std::size_t outputSize)
{
    return SystemToMultiByte(codePage, text, outputSize);
}

unsigned RunAnsiCodePage()
{
    return GetACP();
}

UnicodeString AnsiToUnicode(std::string_view bytes)
{
    return SystemToWideChar(GetACP(), bytes);
}

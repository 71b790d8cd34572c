#include "Win32.h"

UnicodeString SystemMessage(DWORD error)
{
    wchar_t *buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    if (length == 0 || !buffer)
        return {};
    UnicodeString message = FromWide(buffer, length);
    LocalFree(buffer);
    while (!message.empty() && (message.back() <= u' ' || message.back() == u'.'))
        message.pop_back();
    return message;
}

HFONT CreateTextFont(const UnicodeString &name, int pixelHeight)
{
    return CreateFontW(-pixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
        Wide(name));
}

COLORREF ColorRef(std::uint32_t color)
{
    if ((color & 0xFF000000u) == 0)
        return GetSysColor(int(color & 0xFF));
    return RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

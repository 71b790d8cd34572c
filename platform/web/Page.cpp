#include "Page.h"

#include <algorithm>

UnicodeString TakenText(int length)
{
    UnicodeString text(std::size_t(length), u'\0');
    PageTake(text.data());
    return text;
}

std::string TakenBytes(int length)
{
    std::string bytes(std::size_t(length), '\0');
    PageTake(bytes.data());
    return bytes;
}

double CanvasScale()
{
    return std::clamp(PageDevicePixelRatio(), 1.0, 4.0);
}

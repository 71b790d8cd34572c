#include "AnnouncedText.h"

namespace {

constexpr std::size_t MaxAnnouncedLength = 4096;

} // namespace

UnicodeString AnnouncedText(std::u16string_view loaded)
{
    UnicodeString announced;
    for (const char16_t unit : loaded.substr(0, MaxAnnouncedLength)) {
        if (unit != u'\r')
            announced += unit;
    }
    return announced;
}

#pragma once

// The system's own code page and conversions, under names that do not meet windows.h's.

#include "UnicodeString.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

unsigned SystemAnsiCodePage();
std::optional<std::string> SystemToMultiByte(
    unsigned codePage, std::u16string_view text, std::size_t outputSize);
UnicodeString SystemToWideChar(unsigned codePage, std::string_view bytes);
// GetACP of CodePage.h, for files that include windows.h.
unsigned RunAnsiCodePage();

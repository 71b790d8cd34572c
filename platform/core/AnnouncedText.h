#pragma once

// What a screen reader is handed to read out when an explanation is loaded into the memo away
// from the focus: as much of the text as it takes at once, the rest being read in the memo
// itself, with each line break as a line feed.

#include "UnicodeString.h"

#include <string_view>

// The first 4,096 UTF-16 units of a loaded text without its carriage returns (a loaded text
// has them only before line feeds).
UnicodeString AnnouncedText(std::u16string_view loaded);

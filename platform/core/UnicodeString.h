#pragma once

// The program's text: UTF-16 code units, as the window's controls hold them. Each platform
// converts to its toolkit's string once, where it hands the text over.

#include <string>

using UnicodeString = std::u16string;

// Plain decimal: a minus sign for a negative number, no separators or leading zeros.
UnicodeString IntToStr(int value);

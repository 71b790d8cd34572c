#pragma once

// The ANSI code page of the run and the conversion of UTF-16 text to it. Each platform
// implements these: Windows by its own functions, Linux on ICU with a best fit of its own.

#include "UnicodeString.h"

#include <optional>
#include <string>
#include <string_view>

// The ANSI code page of this run, read once and unchanged afterwards.
unsigned GetACP();

// UTF-16 to the code page with best fit and the code page's default character: every unit
// gives at least one byte. Fails (no value) when the converted form is longer than
// outputSize bytes or the code page is unknown.
std::optional<std::string> WideCharToMultiByte(
    unsigned codePage, std::u16string_view text, std::size_t outputSize);

// The ANSI code page of this run to UTF-16, without error checks: every byte sequence gives
// characters.
UnicodeString AnsiToUnicode(std::string_view bytes);

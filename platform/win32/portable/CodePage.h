/*
 * Converts between UTF-16 text and a code page's bytes; the optional keeps no result apart from an
 * empty one.
 */
#pragma once
#include "UnicodeString.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
unsigned GetACP();
std::optional<std::string> WideCharToMultiByte(
    unsigned codePage, std::u16string_view text, std::size_t outputSize);
UnicodeString MultiByteToWideChar(unsigned codePage, std::string_view bytes);

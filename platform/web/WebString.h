#pragma once

// The program's UTF-16 strings and JavaScript's, converted where the page hands a text over.

#include "UnicodeString.h"

#include <emscripten/val.h>
#include <string>

// Units as they are, lone surrogates included.
emscripten::val ToJs(const UnicodeString &text);
UnicodeString FromJs(const emscripten::val &text);
// The bytes of a Uint8Array.
std::string BytesOf(const emscripten::val &array);

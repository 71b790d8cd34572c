#pragma once

// The text of an explanation file's bytes, the same on every platform: the byte-order marks
// tried in the order UTF-8, UTF-16 LE, UTF-16 BE, else the ANSI code page; strict UTF-8 (one
// invalid sequence empties the text); UTF-16 in either order with an odd last byte dropped;
// every line break as CR LF; the text cut at its first NUL.

#include "UnicodeString.h"

#include <cstddef>
#include <string_view>

// The string a text is decoded into: a platform's own, so that a large file is never copied
// from one kind of string into another.
class TextBuffer
{
public:
    virtual ~TextBuffer() = default;

    // Makes the text exactly units long, keeping what it holds up to there, and gives its
    // units. Raises std::bad_alloc when the memory cannot be had.
    virtual char16_t *Resize(std::size_t units) = 0;
    // Sets the text to the ANSI code page's text of the bytes, every byte giving characters.
    virtual void SetAnsi(std::string_view bytes) = 0;
    virtual char16_t *Units() = 0;
    virtual std::size_t Size() const = 0;
};

// Decodes into text, which it replaces. Raises std::bad_alloc when memory runs out.
void DecodeTextFile(std::string_view bytes, TextBuffer &text);

// The same into the program's string, the ANSI code page by AnsiToUnicode of CodePage.h.
// Raises EOutOfMemory when memory runs out.
UnicodeString DecodeTextFile(std::string_view bytes);

// Strict UTF-8 to UTF-16 into out, which has room for bytes.size() units: the number of
// units written, or npos when a sequence is overlong, a surrogate, beyond U+10FFFF or cut
// short. A null out only checks.
std::size_t DecodeStrictUtf8(std::string_view bytes, char16_t *out);

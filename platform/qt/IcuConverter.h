#pragma once

// ICU's converter of a Windows code page, opened once for the run, with what the conversions
// of CodePage.cpp need to know of it.

#include <QChar>

#include <unicode/localpointer.h>
#include <unicode/ucnv.h>
#include <unicode/uset.h>

#include <array>
#include <optional>

// The open converter of a code page, with the set of characters it maps.
struct CodePageConverter
{
    icu::LocalUConverterPointer Converter;
    icu::LocalUSetPointer Mapped;
    // The characters it writes as one byte: the only ones a best fit gives, as in Windows,
    // which writes '?' rather than a look-alike of two bytes in the double-byte code pages.
    icu::LocalUSetPointer SingleBytes;
    // False for ICU's 932, which follows IBM in swapping the controls 0x1A, 0x1C and 0x7F;
    // Windows keeps every ASCII character as the byte of the same value.
    bool KeepsAscii = true;
    // For a single-byte code page, the character of each byte: decoding by table is several
    // times faster than ICU's converter on long texts.
    std::optional<std::array<QChar, 256>> ByteToChar;
};

// The converter of a code page (65001 is UTF-8), opened on its first use and kept for the run;
// null when ICU has none.
CodePageConverter *ConverterFor(unsigned codePage);

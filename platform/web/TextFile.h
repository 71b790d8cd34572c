#pragma once

// Reading a plain text file whole, the way a memo's lines load it, decoded by the rules of
// TextDecoding.h. The files are those beside the page, which stands for the working
// directory; each is fetched afresh every time, so a changed file gives its new text.

#include "UnicodeString.h"

// Raises EFOpenError ("Cannot open file "<address>". <the browser's reason>") when the file
// cannot be had, and EOutOfMemory when the memory for its text cannot be had.
UnicodeString LoadTextFile(const UnicodeString &fileName);

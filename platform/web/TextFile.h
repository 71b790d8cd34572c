#pragma once

// Reading a plain text file whole, the way a memo's lines load it, decoded by the rules of
// TextDecoding.h. The files are those beside the page, which stands for the working
// directory; each is fetched afresh every time, so a changed file gives its new text.
// The request is synchronous rather than a fetch under Asyncify: a handler stays one call, as
// on the desktop, so that no tick or click runs in the middle of it and what it did before a
// failing step stays done, and the program's code needs no rewriting into resumable form.

#include "UnicodeString.h"

// Raises EFOpenError ("Cannot open file "<address>". <the browser's reason>") when the file
// cannot be had, and EOutOfMemory when the memory for its text cannot be had.
UnicodeString LoadTextFile(const UnicodeString &fileName);

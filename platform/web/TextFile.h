#pragma once

// Reading a plain text file whole, the way a memo's lines load it, decoded by the rules of
// TextDecoding.h. The files are those beside the page, which stands for the working
// directory; each is fetched afresh every time, so a changed file gives its new text.
// The request never blocks the page: the handler that asks for a file returns at once, and what
// it does with the text runs in the event of the answer, so that a slow network freezes neither
// the credit line nor the keys. Every load of the program is the last step of its handler, so
// nothing that the handler does comes after it; the code stays as it is, one call a handler.
// Asyncify, which would let the handler wait in the middle, was not taken: it rewrites all the
// program's code into resumable form (a larger page, a slower start) and still runs other events
// in the middle of the handler.

#include "Exceptions.h"
#include "UnicodeString.h"

#include <functional>

// Asks for the file; arrived runs with the answer once it is there: at once for a file whose
// answer the page's head already has (the assignment at the start), otherwise in an event of
// its own after the caller has returned. Arrived takes the text with TakenTextFile, and raises
// nothing.
void FetchTextFile(const UnicodeString &fileName, std::function<void(int answer)> arrived);

// The text of the answer, taken in arrived. Raises EFOpenError ("Cannot open file "<address>".
// <the browser's reason>") when the file could not be had, and EOutOfMemory when the memory for
// its text cannot be had.
UnicodeString TakenTextFile(int answer);

// The file-open failure of a file that the page could not have, as the program reports it.
EFOpenError TakenFileFailure();

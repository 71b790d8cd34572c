#pragma once

// Reading a plain text file whole, the way a memo's lines load it, decoded by the rules of
// TextDecoding.h. The file is opened with CreateFileW, shared for reading only, so a file that
// another program is writing cannot be opened.

#include "UnicodeString.h"

// Raises EFOpenError ("Cannot open file "<full path>". <system text>") when the file cannot
// be opened or holds 2 GiB or more, and EOutOfMemory when the memory for its bytes or its
// text cannot be had. Invalid UTF-8 after a UTF-8 mark is no error: the text is empty.
UnicodeString LoadTextFile(const UnicodeString &fileName);

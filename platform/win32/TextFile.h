#pragma once

// Reading a plain text file whole, the way a memo's lines load it: the encoding from the
// byte-order mark (else the ANSI code page), every line break as CR LF, and the text cut at
// its first NUL. The file is opened with CreateFileW, shared for reading only, so a file that
// another program is writing cannot be opened.

#include "UnicodeString.h"

#include <string_view>

// Raises EFOpenError ("Cannot open file "<full path>". <system text>") when the file cannot
// be opened or holds 2 GiB or more, and EOutOfMemory when the memory for its bytes or its
// text cannot be had. Invalid UTF-8 after a UTF-8 mark is no error: the text is empty.
UnicodeString LoadTextFile(const UnicodeString &fileName);

// The text of a file's bytes: marks tried in the order UTF-8, UTF-16 LE, UTF-16 BE, else the
// ANSI code page; line breaks to CR LF; cut at the first NUL.
UnicodeString DecodeTextFile(std::string_view bytes);

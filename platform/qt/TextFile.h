#pragma once

// Reading a plain text file whole, the way a memo's lines load it: the encoding from the
// byte-order mark (else the ANSI code page), every line break as CR LF, and the text cut
// at its first NUL.

#include <QString>

// Raises EFOpenError when the file cannot be opened or holds 2 GiB or more, and
// EOutOfMemory when the memory for its bytes or its text cannot be had. Invalid UTF-8
// after a UTF-8 mark is no error: the text is empty.
QString LoadTextFile(const QString &fileName);

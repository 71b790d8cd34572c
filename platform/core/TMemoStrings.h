#pragma once

// The lines of a memo, which are the memo's text. Each platform's memo defines LoadFromFile
// beside itself; what it does with the text once it has it is ShowLoadedText's.

#include "UnicodeString.h"

class TMemo;

class TMemoStrings
{
public:
    explicit TMemoStrings(TMemo &memo)
        : Memo(memo)
    { }

    // Reads the file whole, decoded by its byte-order mark, makes it the memo's text and has a
    // screen reader read it out. A text equal to the memo's changes nothing, caret and
    // selection included. Raises EFOpenError when the file cannot be opened and
    // EInvalidOperation ("Text exceeds memo capacity") when the memo refuses the text; the memo
    // then keeps its text, and nothing is said. On the web the file comes after the handler has
    // ended, and a failure is reported then.
    void LoadFromFile(const UnicodeString &fileName);

private:
    TMemo &Memo;
};

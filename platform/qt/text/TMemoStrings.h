#pragma once

// The lines of a memo, which are the memo's text.

#include <QString>

class TMemo;

class TMemoStrings
{
public:
    explicit TMemoStrings(TMemo &memo)
        : Memo(memo)
    { }

    // Reads the file whole, decoded by its byte-order mark, and makes it the memo's text.
    // Raises EFOpenError when the file cannot be opened; the memo then keeps its text.
    void LoadFromFile(QStringView fileName);

private:
    TMemo &Memo;
};

#pragma once

// A multi-line edit box: editable, word-wrapped, Enter starts a new line, Tab leaves it, no
// scroll bars, no length limit of its own. Its Lines load a text file as its whole text.

#include "TControl.h"

class TMemo;

class TMemoStrings
{
public:
    explicit TMemoStrings(TMemo &memo)
        : Memo(memo)
    { }

    // Reads the file whole, decoded by its byte-order mark, makes it the memo's text and has a
    // screen reader read it out (ShowLoadedText). A text equal to the memo's changes nothing,
    // caret and selection included. Raises EFOpenError when the file cannot be opened and
    // EInvalidOperation ("Text exceeds memo capacity") when the control refuses the text; the
    // memo then keeps its text, and nothing is said.
    void LoadFromFile(const UnicodeString &fileName);

private:
    TMemo &Memo;
};

class TMemo : public TWinControl
{
public:
    TMemo(TForm *form, int left, int top, int width, int height, const UnicodeString &text);

    UnicodeString Text() const { return WindowText(); }

    void SetText(const UnicodeString &text);

    void SetAccessibleName(std::u16string_view name) { Accessibility.SetName(Handle(), name); }

    TMemoStrings *const Lines = &Strings;

protected:
    bool Message(
        unsigned message, std::uintptr_t wParam, std::intptr_t lParam, std::intptr_t &result) override;

private:
    TMemoStrings Strings { *this };
};

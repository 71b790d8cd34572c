#pragma once

// Memo1: the browser's multi-line text box, editable, wrapping its lines, without scroll
// bars; Tab moves the focus on.

#include "TControl.h"
#include "TMemoStrings.h"

class TMemo : public TWinControl
{
public:
    TMemo(TForm *form, int left, int top, int width, int height, const UnicodeString &text);

    UnicodeString Text() const;
    // A text equal to the one set last changes nothing (caret, selection and scroll stay);
    // one of more than 16,777,216 units is refused with "Text exceeds memo capacity".
    void SetText(const UnicodeString &text);

    void SetAccessibleName(std::u16string_view name) { SetAttribute("aria-label", name); }

    void Event(int code) override;

    // Each load asks for its file in turn, and the memo is busy until the answer of the one
    // asked for last has come: that one counts, whatever order the answers come in.
    unsigned BeginLoad();
    bool EndLoad(unsigned load);

    TMemoStrings *const Lines = &Strings;

private:
    TMemoStrings Strings { *this };
    // The text set last, until the user edits it: the element's value has LF for CR LF.
    UnicodeString LastSet;
    bool Edited = true;
    unsigned LastLoad = 0;
};

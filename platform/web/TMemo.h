#pragma once

// Memo1: the browser's multi-line text box, editable, wrapping its lines, without scroll
// bars; Tab moves the focus on.

#include "TControl.h"

class TMemo;

class TMemoStrings
{
public:
    explicit TMemoStrings(TMemo &memo)
        : Memo(memo)
    { }

    // Raises what LoadTextFile raises; the memo keeps its text then.
    void LoadFromFile(const UnicodeString &fileName);

private:
    TMemo &Memo;
};

class TMemo : public TWinControl
{
public:
    TMemo(TForm *form, int left, int top, int width, int height, const UnicodeString &text);

    UnicodeString Text() const;
    // A text equal to the one set last changes nothing (caret, selection and scroll stay);
    // one of more than 16,777,216 units is refused with "Text exceeds memo capacity".
    void SetText(const UnicodeString &text);
    // A text loaded from a file: set, and said by screen readers.
    void SetLoadedText(const UnicodeString &text);

    void SetAccessibleName(std::u16string_view name) { SetAttribute("aria-label", name); }

    void Event(int code) override;

    TMemoStrings *const Lines = &Strings;

private:
    TMemoStrings Strings { *this };
    // The text set last, until the user edits it: the element's value has LF for CR LF.
    UnicodeString LastSet;
    bool Edited = true;
};

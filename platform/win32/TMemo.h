#pragma once

// A multi-line edit box: editable, word-wrapped, Enter starts a new line, Tab leaves it, no
// scroll bars, no length limit of its own. Its Lines load a text file as its whole text.

#include "TControl.h"
#include "TMemoStrings.h"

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

#pragma once

// A single-line edit box with no length limit of its own; its text is selected whenever Tab
// or the window's first activation brings the focus to it.

#include "TControl.h"

class TEdit : public TWinControl
{
public:
    TEdit(TForm *form, int left, int top, int width, int height, const UnicodeString &text);

    UnicodeString Text() const { return WindowText(); }

    // The system reads the text and the caret by itself.
    void SetAccessibleName(std::u16string_view name) { Accessibility.SetName(Handle(), name); }
};

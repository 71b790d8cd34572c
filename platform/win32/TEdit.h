#pragma once

// A single-line edit box with no length limit of its own; its text is selected whenever Tab
// or the window's first activation brings the focus to it.

#include "TControl.h"

class TEdit : public TWinControl
{
public:
    TEdit(TForm *form, int left, int top, int width, int height, const UnicodeString &text);

    UnicodeString Text() const { return WindowText(); }

    // The system reads an edit box's text and caret by itself; a name would need a label
    // window or an IAccessible of our own. FIXME: the edit box has no accessible name.
    void SetAccessibleName(std::u16string_view) { }
};

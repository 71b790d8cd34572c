#pragma once

// Edit1: the browser's one-line text box, without a length limit.

#include "TControl.h"

class TEdit : public TWinControl
{
public:
    TEdit(TForm *form, int left, int top, int width, int height, const UnicodeString &text);

    UnicodeString Text() const;

    void SetAccessibleName(std::u16string_view name) { SetAttribute("aria-label", name); }
};

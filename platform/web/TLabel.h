#pragma once

// A line of text that takes a click, named by its caption.

#include "TControl.h"
#include "TShortCut.h"

class TLabel : public TWinControl
{
public:
    TLabel(TForm *form, int left, int top, int width, int height, const UnicodeString &caption);

    void SetCaption(std::u16string_view caption);
    void SetShortCut(TShortCut keys);

    void SetAccessibleDescription(std::u16string_view text) { SetAttribute("aria-description", text); }

    void Click() override;
    void Event(int code) override;

    TNotifyEvent OnClick;
};

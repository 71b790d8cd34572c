#pragma once

// Button1: the browser's push button, which Enter and Space press while it has the focus.

#include "TControl.h"

class TButton : public TWinControl
{
public:
    TButton(TForm *form, int left, int top, int width, int height, const UnicodeString &caption);

    void SetCaption(std::u16string_view caption);
    void Click() override;
    void Event(int code) override;

    TNotifyEvent OnClick;
};

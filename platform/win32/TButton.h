#pragma once

// A push button. Space and Enter press it while it has the focus; it is no default button,
// so Enter in another control does not.

#include "TControl.h"

class TButton : public TWinControl
{
public:
    TButton(TForm *form, int left, int top, int width, int height, const UnicodeString &caption);
    void SetCaption(std::u16string_view caption);
    void Click() override;
    TNotifyEvent OnClick;

protected:
    bool Message(
        unsigned message, std::uintptr_t wParam, std::intptr_t lParam, std::intptr_t &result) override;
    void Command(unsigned code) override;
};

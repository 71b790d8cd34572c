#pragma once

// A line of text whose width follows the text. It takes clicks, from the mouse and from a key
// of the window (SetShortCut), but never the focus.

#include "TControl.h"
#include "TShortCut.h"

class TLabel : public TWinControl
{
public:
    TLabel(TForm *form, int left, int top, int width, int height, const UnicodeString &caption);
    void SetCaption(std::u16string_view caption);
    void SetShortCut(TShortCut keys);

    // The label is read by its text; the description adds to it.
    void SetAccessibleDescription(std::u16string_view text) { Accessibility.SetDescription(Handle(), text); }

    void Click() override;
    void Place() override;
    TNotifyEvent OnClick;

protected:
    bool Message(
        unsigned message, std::uintptr_t wParam, std::intptr_t lParam, std::intptr_t &result) override;

private:
    void FitText();

    TMouseClick Mouse;
    bool FollowsText = false;
};

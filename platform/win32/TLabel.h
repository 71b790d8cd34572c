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

    // A static control is read by its text; a description beyond it would need an
    // IAccessible of our own. FIXME: the key's description is not offered on Windows.
    void SetAccessibleDescription(std::u16string_view) { }

    void Click() override;
    TNotifyEvent OnClick;

protected:
    bool Message(
        unsigned message, std::uintptr_t wParam, std::intptr_t lParam, std::intptr_t &result) override;

private:
    TMouseClick Mouse;
};

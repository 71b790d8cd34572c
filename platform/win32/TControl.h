#pragma once

// The base of the form's controls that are windows: a child window of a system class (or of
// our own), subclassed so that a control can take the messages it needs before the class does.
// Its place and size are logical pixels, in device pixels at the form's DPI.

#include "Accessible.h"
#include "TNotifyEvent.h"
#include "UnicodeString.h"

#include <cstdint>
#include <string_view>

class TForm;
struct HWND__;

class TWinControl : public TObject
{
public:
    ~TWinControl() override;
    TWinControl(const TWinControl &) = delete;
    TWinControl &operator=(const TWinControl &) = delete;

    HWND__ *Handle() const { return Window; }

    void SetVisible(bool visible);
    bool Visible() const;

    // What a click does: a control's click handler; a key of the window runs it, too.
    virtual void Click() { }

    // Puts the control at its place at the form's DPI, after a change of it.
    virtual void Place();

    TForm *Owner() const { return Form; }

protected:
    TWinControl(TForm *form, const char16_t *className, std::uint32_t style, std::uint32_t extendedStyle,
        int left, int top, int width, int height, const UnicodeString &text);

    // A message for the control; true when it was handled, with the result in result.
    virtual bool Message(
        unsigned message, std::uintptr_t wParam, std::intptr_t lParam, std::intptr_t &result);
    // A notification of WM_COMMAND from the control.
    virtual void Command(unsigned code);
    std::intptr_t Default(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

    UnicodeString WindowText() const;

    TForm *const Form;

    struct Rect
    {
        int Left, Top, Width, Height;
    };

    // Logical pixels.
    const Rect Bounds;
    TAccessibleTexts Accessibility;

private:
    friend class TForm;
    static std::intptr_t __stdcall Procedure(
        HWND__ *window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

    HWND__ *Window = nullptr;
    std::intptr_t OriginalProcedure = 0;
};

// A click as the left button pressed on the control and released over it.
class TMouseClick
{
public:
    // Returns true when the message completes a click on the window.
    bool Message(HWND__ *window, unsigned message, std::intptr_t lParam);

private:
    bool Pressed = false;
};

#include "TControl.h"

#include "Exceptions.h"
#include "TForm.h"
#include "Win32.h"

TWinControl::TWinControl(TForm *form, const char16_t *className, std::uint32_t style,
    std::uint32_t extendedStyle, int left, int top, int width, int height, const UnicodeString &text)
    : Form(form)
    , Bounds { left, top, width, height }
{
    // Place and size are scaled each on its own, as on a scaled Linux screen: controls of one
    // size stay of one size.
    Window = CreateWindowExW(extendedStyle, reinterpret_cast<const wchar_t *>(className), Wide(text),
        WS_CHILD | WS_VISIBLE | style, form->Device(left), form->Device(top), form->Device(width),
        form->Device(height), form->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!Window)
        throw EOutOfMemory();
    SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    OriginalProcedure = SetWindowLongPtrW(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
    SendMessageW(Window, WM_SETFONT, reinterpret_cast<WPARAM>(form->ControlFont()), FALSE);
    form->Adopt(this);
}

TWinControl::~TWinControl()
{
    if (Window) {
        SetWindowLongPtrW(Window, GWLP_USERDATA, 0);
        DestroyWindow(Window);
    }
}

void TWinControl::SetVisible(bool visible)
{
    ShowWindow(Window, visible ? SW_SHOWNA : SW_HIDE);
}

bool TWinControl::Visible() const
{
    return (GetWindowLongW(Window, GWL_STYLE) & WS_VISIBLE) != 0;
}

void TWinControl::Place()
{
    SetWindowPos(Window, nullptr, Form->Device(Bounds.Left), Form->Device(Bounds.Top),
        Form->Device(Bounds.Width), Form->Device(Bounds.Height), SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TWinControl::Message(unsigned, std::uintptr_t, std::intptr_t, std::intptr_t &)
{
    return false;
}

void TWinControl::Command(unsigned)
{ }

std::intptr_t TWinControl::Default(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    return CallWindowProcW(reinterpret_cast<WNDPROC>(OriginalProcedure), Window, message, wParam, lParam);
}

UnicodeString TWinControl::WindowText() const
{
    const int length = GetWindowTextLengthW(Window);
    std::wstring text(std::size_t(length) + 1, L'\0');
    const int got = GetWindowTextW(Window, text.data(), length + 1);
    return FromWide(text.data(), std::size_t(std::max(got, 0)));
}

std::intptr_t __stdcall TWinControl::Procedure(
    HWND window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    auto *control = reinterpret_cast<TWinControl *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!control)
        return DefWindowProcW(window, message, wParam, lParam);
    std::intptr_t result = 0;
    if (message == WM_GETOBJECT && control->Accessibility.Message(window, wParam, lParam, result))
        return result;
    if (control->Message(message, wParam, lParam, result))
        return result;
    return control->Default(message, wParam, lParam);
}

bool TMouseClick::Message(HWND window, unsigned message, std::intptr_t lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        Pressed = true;
        SetCapture(window);
        return false;
    case WM_LBUTTONUP: {
        if (!Pressed)
            return false;
        Pressed = false;
        ReleaseCapture();
        RECT client {};
        GetClientRect(window, &client);
        const POINT point { short(LOWORD(lParam)), short(HIWORD(lParam)) };
        return PtInRect(&client, point) != FALSE;
    }
    case WM_CAPTURECHANGED:
        Pressed = false;
        return false;
    default:
        return false;
    }
}

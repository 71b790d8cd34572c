#include "TForm.h"

#include "Exceptions.h"
#include "TApplication.h"
#include "TControl.h"
#include "TTimer.h"
#include "Win32.h"

namespace {

constexpr wchar_t FormClass[] = L"TForm";
constexpr DWORD FormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

void RegisterFormClass()
{
    static const bool registered = [] {
        WNDCLASSEXW windowClass {};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            return DefWindowProcW(window, message, wParam, lParam);
        };
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hIcon = LoadIconW(windowClass.hInstance, L"MAINICON");
        windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        windowClass.lpszClassName = FormClass;
        return RegisterClassExW(&windowClass) != 0;
    }();
    if (!registered)
        throw EOutOfMemory();
}

} // namespace

TForm::TForm()
{
    RegisterFormClass();
    Window = CreateWindowExW(0, FormClass, L"", FormStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
        CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!Window)
        throw EOutOfMemory();
    SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
    CurrentDpi = WindowDpi(Window);
    SetColor(clBtnFace);
    SetFont(u"Tahoma", 11);
}

TForm::~TForm()
{
    LiveRegion.reset();
    Components.clear();
    if (Window) {
        SetWindowLongPtrW(Window, GWLP_USERDATA, 0);
        DestroyWindow(Window);
    }
    if (Font)
        DeleteObject(Font);
    if (BackgroundBrush)
        DeleteObject(BackgroundBrush);
}

void TForm::Adopt(TWinControl *control)
{
    Components.emplace_back(control);
    Controls.push_back(control);
    SetWindowLongPtrW(control->Handle(), GWLP_ID, LONG_PTR(100 + Controls.size()));
}

void TForm::Adopt(std::unique_ptr<TObject> component)
{
    Components.push_back(std::move(component));
}

void TForm::AddShortCut(TShortCut keys, TWinControl *control)
{
    ShortCuts.push_back({ keys, control });
}

void TForm::AfterConstruction()
{
    LiveRegion = std::make_unique<TLiveRegion>(Window);
    Dispatch(OnCreate, this);
}

// Nothing is said before the window is shown, as on the other platforms: the start's text is
// read in the memo.
void TForm::Announce(std::u16string_view text)
{
    if (LiveRegion && IsWindowVisible(Window))
        LiveRegion->Say(text);
}

void TForm::SetOuterSize(int width, int height)
{
    SetWindowPos(Window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int TForm::Device(int logical) const
{
    return Scaled(logical, CurrentDpi);
}

// The nearest logical length.
int TForm::Logical(int device) const
{
    return int(((long long)device * 2 * LogicalDpi + CurrentDpi) / (2 * CurrentDpi));
}

void TForm::SetClientSize(int width, int height)
{
    RECT frame { 0, 0, Device(width), Device(height) };
    AdjustForDpi(frame, FormStyle, CurrentDpi);
    SetOuterSize(frame.right - frame.left, frame.bottom - frame.top);
}

void TForm::SetCaption(std::u16string_view caption)
{
    SetWindowTextW(Window, Wide(UnicodeString(caption)));
}

void TForm::SetColor(TColor color)
{
    // The canvas draws in the form's colour, as the credit line's cells do.
    FormCanvas.Brush.Color = color;
    if (BackgroundBrush)
        DeleteObject(BackgroundBrush);
    BackgroundBrush = CreateSolidBrush(ColorRef(color));
    InvalidateRect(Window, nullptr, TRUE);
}

void TForm::SetFont(std::u16string_view name, int pixelHeight)
{
    FontName = name;
    FontHeight = pixelHeight;
    MakeFont();
}

// The font's pixel height is given at 96 DPI: its size in points stays at every DPI.
void TForm::MakeFont()
{
    HFONT font = CreateTextFont(FontName, Device(FontHeight));
    if (!font)
        return;
    for (TWinControl *control : Controls)
        SendMessageW(control->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (Font)
        DeleteObject(Font);
    Font = font;
}

void TForm::LoadIcon(std::u16string_view name)
{
    IconName = name;
    SetIcons();
}

// In the sizes of the DPI the window is drawn at.
void TForm::SetIcons()
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const auto load = [&](int size) {
        return reinterpret_cast<LPARAM>(
            LoadImageW(instance, Wide(IconName), IMAGE_ICON, size, size, LR_SHARED));
    };
    SendMessageW(Window, WM_SETICON, ICON_SMALL, load(SystemMetric(SM_CXSMICON, CurrentDpi)));
    SendMessageW(Window, WM_SETICON, ICON_BIG, load(SystemMetric(SM_CXICON, CurrentDpi)));
}

// The outer size in logical pixels is the device's scaled, frame included as the system draws
// it at the DPI; the client area is what the frame leaves.
int TForm::Width() const
{
    RECT frame {};
    GetWindowRect(Window, &frame);
    return Logical(frame.right - frame.left);
}

int TForm::Height() const
{
    RECT frame {};
    GetWindowRect(Window, &frame);
    return Logical(frame.bottom - frame.top);
}

void TForm::SetWidth(int width)
{
    RECT frame {};
    GetWindowRect(Window, &frame);
    SetOuterSize(Device(width), frame.bottom - frame.top);
}

void TForm::SetHeight(int height)
{
    RECT frame {};
    GetWindowRect(Window, &frame);
    SetOuterSize(frame.right - frame.left, Device(height));
}

// The window takes the rectangle the system suggests for the new DPI; the controls their
// places, sizes and font at it. What the form's canvas drew is gone with the repaint.
void TForm::DpiChanged(unsigned dpi, const RECT &suggested)
{
    CurrentDpi = dpi;
    MakeFont();
    if (!IconName.empty())
        SetIcons();
    SetWindowPos(Window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
        suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    for (TWinControl *control : Controls)
        control->Place();
    InvalidateRect(Window, nullptr, TRUE);
}

// The first control that takes the focus, with its text selected as Tab would leave it.
void TForm::FocusFirst()
{
    HWND first = GetNextDlgTabItem(Window, nullptr, FALSE);
    if (!first)
        return;
    SetFocus(first);
    SendMessageW(first, EM_SETSEL, 0, -1);
}

bool TForm::PreTranslate(MSG &message)
{
    if (message.hwnd != Window && !IsChild(Window, message.hwnd))
        return false;
    // Alt+key: the control's click while the control is shown; other Alt keys type nothing.
    if (message.message == WM_SYSKEYDOWN && (GetKeyState(VK_MENU) & 0x8000)) {
        for (const ShortCut &shortCut : ShortCuts) {
            if (shortCut.Keys.Alt && WPARAM(shortCut.Keys.Key) == message.wParam) {
                if (shortCut.Control->Visible())
                    shortCut.Control->Click();
                return true;
            }
        }
    }
    return IsDialogMessageW(Window, &message) != FALSE;
}

std::intptr_t TForm::Message(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    switch (message) {
    case WM_GETOBJECT: {
        std::intptr_t result = 0;
        if (Accessibility.Message(Window, wParam, lParam, result))
            return result;
        return DefWindowProcW(Window, message, wParam, lParam);
    }
    case WM_ERASEBKGND: {
        RECT client {};
        GetClientRect(Window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, BackgroundBrush);
        return 1;
    }
    case WM_CTLCOLORSTATIC: {
        auto dc = reinterpret_cast<HDC>(wParam);
        LOGBRUSH brush {};
        GetObjectW(BackgroundBrush, sizeof(brush), &brush);
        SetBkColor(dc, brush.lbColor);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(BackgroundBrush);
    }
    case WM_COMMAND:
        if (lParam) {
            auto *control = reinterpret_cast<TWinControl *>(GetWindowLongPtrW(HWND(lParam), GWLP_USERDATA));
            if (control)
                control->Command(HIWORD(wParam));
        }
        return 0;
    case WM_DPICHANGED:
        // No exception may leave a window procedure: a chart that finds no memory at the new
        // DPI is reported, as a handler's failure is.
        Dispatch(
            [this, dpi = unsigned(HIWORD(wParam)), &suggested = *reinterpret_cast<const RECT *>(lParam)](
                TObject *) {
                DpiChanged(dpi, suggested);
            },
            this);
        return 0;
    case WM_TIMER:
        reinterpret_cast<TTimer *>(wParam)->Tick();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            Focused = GetFocus();
        } else if (!HIWORD(wParam)) {
            if (Focused && IsChild(Window, Focused))
                SetFocus(Focused);
            else
                FocusFirst();
        }
        return 0;
    case WM_DESTROY:
        if (Application && Application->MainForm == this)
            PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(Window, message, wParam, lParam);
    }
}

std::intptr_t __stdcall TForm::Procedure(
    HWND window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    auto *form = reinterpret_cast<TForm *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    return form->Message(message, wParam, lParam);
}

HDC TControlCanvas::BeginDraw(int &width, int &height)
{
    RECT client {};
    GetClientRect(Form.Handle(), &client);
    width = client.right;
    height = client.bottom;
    return GetDC(Form.Handle());
}

void TControlCanvas::EndDraw(HDC dc)
{
    ReleaseDC(Form.Handle(), dc);
}

unsigned TControlCanvas::Dpi() const
{
    return Form.Dpi();
}

// The standard controls of the form: edit box, button, label, image and memo.

#include "AnnouncedText.h"
#include "Exceptions.h"
#include "TApplication.h"
#include "TButton.h"
#include "TEdit.h"
#include "TForm.h"
#include "TImage.h"
#include "TLabel.h"
#include "TMemo.h"
#include "TextFile.h"
#include "Win32.h"

TEdit::TEdit(TForm *form, int left, int top, int width, int height, const UnicodeString &text)
    : TWinControl(
        form, u"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, left, top, width, height, text)
{
    SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);
}

TButton::TButton(TForm *form, int left, int top, int width, int height, const UnicodeString &caption)
    : TWinControl(form, u"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, left, top, width, height, caption)
{ }

void TButton::SetCaption(std::u16string_view caption)
{
    SetWindowTextW(Handle(), Wide(UnicodeString(caption)));
}

void TButton::Click()
{
    Dispatch(OnClick, this);
}

// The dialog manager would turn Enter on a button that is not the default one into IDOK for
// the form; the button takes it itself and presses as Space does.
bool TButton::Message(unsigned message, std::uintptr_t wParam, std::intptr_t lParam, std::intptr_t &result)
{
    switch (message) {
    case WM_GETDLGCODE: {
        const auto *key = reinterpret_cast<const MSG *>(lParam);
        result = Default(message, wParam, lParam);
        if (key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN)
            result |= DLGC_WANTMESSAGE;
        return true;
    }
    case WM_KEYDOWN:
        if (wParam != VK_RETURN)
            return false;
        SendMessageW(Handle(), BM_CLICK, 0, 0);
        result = 0;
        return true;
    case WM_CHAR:
        // The Enter just handled would beep.
        return wParam == L'\r';
    default:
        return false;
    }
}

void TButton::Command(unsigned code)
{
    if (code == BN_CLICKED)
        Click();
}

TLabel::TLabel(TForm *form, int left, int top, int width, int height, const UnicodeString &caption)
    : TWinControl(form, u"STATIC", SS_LEFT | SS_NOTIFY | SS_NOPREFIX, 0, left, top, width, height, caption)
{ }

void TLabel::SetCaption(std::u16string_view caption)
{
    SetWindowTextW(Handle(), Wide(UnicodeString(caption)));
    FollowsText = true;
    FitText();
}

void TLabel::Place()
{
    TWinControl::Place();
    if (FollowsText)
        FitText();
}

// The width follows the text in the control's font; the height stays.
void TLabel::FitText()
{
    const UnicodeString caption = WindowText();
    HDC dc = GetDC(Handle());
    const HGDIOBJ old = SelectObject(dc, Form->ControlFont());
    SIZE extent {};
    GetTextExtentPoint32W(dc, Wide(caption), int(caption.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(Handle(), dc);
    RECT frame {};
    GetClientRect(Handle(), &frame);
    SetWindowPos(
        Handle(), nullptr, 0, 0, extent.cx, frame.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(Handle(), nullptr, TRUE);
}

void TLabel::SetShortCut(TShortCut keys)
{
    Form->AddShortCut(keys, this);
}

void TLabel::Click()
{
    Dispatch(OnClick, this);
}

bool TLabel::Message(unsigned message, std::uintptr_t, std::intptr_t lParam, std::intptr_t &result)
{
    if (Mouse.Message(Handle(), message, lParam))
        Click();
    result = 0;
    // The static control's own click notification is not used.
    return message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK;
}

namespace {

const char16_t *ImageClass()
{
    static const bool registered = [] {
        WNDCLASSEXW windowClass {};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        windowClass.lpszClassName = L"TImage";
        return RegisterClassExW(&windowClass) != 0;
    }();
    if (!registered)
        throw EOutOfMemory();
    return u"TImage";
}

} // namespace

TImage::TImage(TForm *form, int left, int top, int width, int height)
    : TWinControl(form, ImageClass(), 0, 0, left, top, width, height, u"")
    , Drawing(*this, width, height, form->Dpi())
{ }

// The chart is drawn again at the new DPI, not enlarged.
void TImage::Place()
{
    TWinControl::Place();
    Drawing.Rescale(Form->Dpi());
    InvalidateRect(Handle(), nullptr, FALSE);
}

void TImage::SetShortCut(TShortCut keys)
{
    Form->AddShortCut(keys, this);
}

void TImage::Click()
{
    Dispatch(OnClick, this);
}

void TImage::BitmapCanvas::Changed(const Area &area)
{
    const RECT rect { LONG(area.Left), LONG(area.Top), LONG(area.Right), LONG(area.Bottom) };
    InvalidateRect(Owner.Handle(), &rect, FALSE);
}

bool TImage::Message(unsigned message, std::uintptr_t wParam, std::intptr_t lParam, std::intptr_t &result)
{
    if (Mouse.Message(Handle(), message, lParam))
        Click();
    switch (message) {
    case WM_ERASEBKGND:
        result = 1;
        return true;
    case WM_PAINT: {
        PAINTSTRUCT paint {};
        HDC dc = BeginPaint(Handle(), &paint);
        // Until the bitmap is made the form's background shows.
        FillRect(dc, &paint.rcPaint, Form->Background());
        if (Drawing.Handle()) {
            BitBlt(dc, 0, 0, Drawing.DeviceWidth(), Drawing.DeviceHeight(), Drawing.Handle(), 0, 0, SRCCOPY);
        }
        EndPaint(Handle(), &paint);
        result = 0;
        return true;
    }
    default:
        (void)wParam;
        return false;
    }
}

TMemo::TMemo(TForm *form, int left, int top, int width, int height, const UnicodeString &text)
    : TWinControl(form, u"EDIT", WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, WS_EX_CLIENTEDGE,
        left, top, width, height, text)
{
    SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);
}

// A multi-line edit box wants every key, Tab included; Tab moves the focus on instead.
bool TMemo::Message(unsigned message, std::uintptr_t wParam, std::intptr_t lParam, std::intptr_t &result)
{
    if (message != WM_GETDLGCODE)
        return false;
    result = Default(message, wParam, lParam);
    const auto *key = reinterpret_cast<const MSG *>(lParam);
    if (key && key->wParam == VK_TAB && (key->message == WM_KEYDOWN || key->message == WM_CHAR))
        result &= ~(DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE);
    return true;
}

// Drawing is held while the text is replaced, so that the memo repaints once.
void TMemo::SetText(const UnicodeString &text)
{
    if (text == Text())
        return;
    SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0);
    const bool taken = SendMessageW(Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(text))) != FALSE;
    SendMessageW(Handle(), WM_SETREDRAW, TRUE, 0);
    RedrawWindow(Handle(), nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    if (!taken)
        throw EInvalidOperation(u"Text exceeds memo capacity");
}

void TMemoStrings::LoadFromFile(const UnicodeString &fileName)
{
    const UnicodeString text = LoadTextFile(fileName);
    ShowLoadedText(Memo, Memo.Owner(), text, text);
}

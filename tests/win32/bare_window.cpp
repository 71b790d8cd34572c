// The yardstick for the program's start: a bare Win32 window with the program's controls at
// their places, its font, resources (icon, manifest), timer and start-up text, written straight
// on the API, found by the driver as the program's window is.

#include <string>
#include <windows.h>

namespace {

HWND Child(HWND parent, const wchar_t *className, DWORD style, DWORD extendedStyle, RECT place,
    const wchar_t *text, HFONT font)
{
    HWND child = CreateWindowExW(extendedStyle, className, text, WS_CHILD | WS_VISIBLE | style, place.left,
        place.top, place.right, place.bottom, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

// The start-up text, UTF-8 with LF line ends, as the memo shows it.
std::wstring StartText()
{
    HANDLE file
        = CreateFileW(L"t13_zadani.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return L"Memo1";
    std::string bytes(std::size_t(GetFileSize(file, nullptr)), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr);
    CloseHandle(file);
    std::wstring text(bytes.size(), L'\0');
    text.resize(
        std::size_t(MultiByteToWideChar(CP_UTF8, 0, bytes.data(), int(read), text.data(), int(text.size()))));
    std::wstring lines;
    for (wchar_t c : text) {
        if (c == L'\n')
            lines += L'\r';
        lines += c;
    }
    return lines;
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    WNDCLASSEXW windowClass {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, L"MAINICON");
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = L"TForm";
    RegisterClassExW(&windowClass);
    windowClass.hbrBackground = nullptr;
    windowClass.lpszClassName = L"TImage";
    RegisterClassExW(&windowClass);

    HWND form = CreateWindowExW(0, L"TForm", L"Analýza znaků", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
        CW_USEDEFAULT, CW_USEDEFAULT, 800, 600, nullptr, nullptr, instance, nullptr);
    HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
    for (int left : { 256, 376, 504, 616 })
        Child(form, L"STATIC", SS_LEFT | SS_NOTIFY, 0, { left, 52, 31, 13 }, L"", font);
    Child(form, L"TImage", 0, 0, { 40, 80, 713, 217 }, L"", font);
    HWND edit = Child(form, L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, { 40, 8, 713, 21 },
        L"Tento text slouzi k analyze znaku v textovem retezci bez ceske diakritiky", font);
    Child(form, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, { 40, 35, 169, 30 }, L"Spuštění analýzy", font);
    Child(form, L"EDIT", WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, WS_EX_CLIENTEDGE,
        { 40, 312, 713, 246 }, StartText().c_str(), font);
    Child(form, L"STATIC", SS_NOPREFIX, 0, { 0, 0, 0, 0 }, L"", font);
    SetTimer(form, 1, 100, nullptr);

    ShowWindow(form, show);
    UpdateWindow(form);
    SetFocus(edit);
    MSG message {};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(form, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

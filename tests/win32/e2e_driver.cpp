// Drives the program's window from inside the same Wine prefix, as assistive tools cannot
// (Wine has no accessibility bridge). Runs its commands in order and prints what they read,
// in UTF-8, one line each:
//   ready                prints "ready": the driver runs and goes on with the next command
//   wait                 waits up to 30 s for the main window, shown and painted; prints "window"
//   controls             "<class> <visible 0/1> <left>,<top> <width>x<height> <text>" per control
//                        in the order of creation, positions in the client area
//   image                "<left>,<top>" of Image1 on the screen
//   size                 "<width>x<height>" of the main window, frame included
//   client               "<width>x<height>" of its client area
//   dpi                  the DPI the main window is drawn at
//   press                clicks Button1 (BM_CLICK); prints how long the window took to answer,
//                        the analysis and the drawing of the chart included
//   click N              a left click on the N-th control (mouse messages to it)
//   mouse N X Y          a left click of the mouse (SendInput) at X, Y in the N-th control
//   alt DIGIT            Alt+DIGIT typed with SendInput into the foreground window
//   key tab|enter|space  the key typed with SendInput into the foreground window
//   focus                the index of the focused control in the order of "controls"
//   settext TEXT         the edit box's text (WM_SETTEXT)
//   select FROM TO       selects that part of the memo's text (EM_SETSEL)
//   selection            "<from> <to>" of the memo's selection
//   box                  waits for the error report, prints "<caption>|<text>" and presses OK
//   accessible N|form    "<name>|<description>" of the N-th control's or the window's client
//                        object, as a screen reader gets it (AccessibleObjectFromWindow)
//   location N           "<left>,<top> <width>x<height>" of the N-th control's client object
//                        as a screen reader gets it, in the main window's client area
//   announced press      presses Button1, or types Alt+DIGIT as alt does, and waits up to
//   announced alt DIGIT  10 s for the live region's change event; prints the name of the
//                        object that it names, each line feed as the two characters \n
//   close                WM_CLOSE to the main window
// Places and sizes are device pixels: the driver is aware of the monitor's DPI. Exit code 1
// when a command fails.

#include <cstdio>
#include <oleacc.h>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace {

const wchar_t MainTitle[] = L"Analýza znaků";

void Print(const std::wstring &line)
{
    const std::wstring text = line + L"\n";
    const int length
        = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(std::size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), bytes.data(), length, nullptr, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

[[noreturn]] void Fail(const std::wstring &message)
{
    Print(L"FAIL " + message);
    std::exit(1);
}

// A control's text on one line: CR LF as the two characters \n.
std::wstring Text(HWND window)
{
    wchar_t buffer[4096] = {};
    SendMessageW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer));
    std::wstring text;
    for (const wchar_t *c = buffer; *c; ++c) {
        if (*c == L'\n')
            text += L"\\n";
        else if (*c != L'\r')
            text += *c;
    }
    return text;
}

HWND MainWindow()
{
    return FindWindowW(L"TForm", MainTitle);
}

std::vector<HWND> Controls(HWND form)
{
    std::vector<HWND> controls;
    EnumChildWindows(
        form,
        [](HWND child, LPARAM list) {
            reinterpret_cast<std::vector<HWND> *>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&controls));
    return controls;
}

HWND Control(HWND form, const wchar_t *className, int index = 0)
{
    for (HWND child : Controls(form)) {
        wchar_t name[64] = {};
        GetClassNameW(child, name, 64);
        if (lstrcmpiW(name, className) == 0 && index-- == 0)
            return child;
    }
    Fail(std::wstring(L"no control of class ") + className);
}

IAccessible *ClientObject(HWND window)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IAccessible *object = nullptr;
    const HRESULT got = AccessibleObjectFromWindow(
        window, DWORD(OBJID_CLIENT), __uuidof(IAccessible), reinterpret_cast<void **>(&object));
    if (FAILED(got)) {
        wchar_t code[16] = {};
        wsprintfW(code, L"%08lx", static_cast<unsigned long>(got));
        Fail(std::wstring(L"no accessible object: ") + code);
    }
    return object;
}

HWND ControlAt(HWND form, const wchar_t *index)
{
    const std::vector<HWND> controls = Controls(form);
    const std::size_t which = std::size_t(_wtoi(index));
    if (which >= controls.size())
        Fail(L"no such control");
    return controls[which];
}

// The error report: a dialog titled with the application's title.
HWND ErrorBox()
{
    for (int i = 0; i < 300; ++i) {
        // Found once its text is in place: the box is a window before it is filled.
        HWND box = FindWindowW(L"#32770", nullptr);
        if (box && IsWindowVisible(box) && !Text(GetDlgItem(box, 0xFFFF)).empty())
            return box;
        Sleep(100);
    }
    Fail(L"no message box");
}

// One of the object's texts; "-" when it has none.
std::wstring AccessibleText(
    IAccessible *object, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR *))
{
    VARIANT self {};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (FAILED((object->*get)(self, &text)) || !text)
        return L"-";
    std::wstring result(text, SysStringLen(text));
    SysFreeString(text);
    return result;
}

// The name of the object of the last live region change.
std::wstring Announced;

// Alt with a key, typed into the foreground window.
void TypeAlt(HWND form, WORD key)
{
    SetForegroundWindow(form);
    INPUT keys[4] = {};
    for (INPUT &input : keys)
        input.type = INPUT_KEYBOARD;
    keys[0].ki.wVk = VK_MENU;
    keys[1].ki.wVk = key;
    keys[2].ki.wVk = key;
    keys[2].ki.dwFlags = KEYEVENTF_KEYUP;
    keys[3].ki.wVk = VK_MENU;
    keys[3].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(4, keys, sizeof(INPUT));
}

void CALLBACK LiveRegionChanged(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    IAccessible *accessible = nullptr;
    VARIANT which {};
    if (FAILED(AccessibleObjectFromEvent(window, DWORD(object), DWORD(child), &accessible, &which)))
        return;
    BSTR name = nullptr;
    if (SUCCEEDED(accessible->get_accName(which, &name)) && name) {
        Announced.clear();
        for (const wchar_t c : std::wstring_view(name, SysStringLen(name)))
            Announced += c == L'\n' ? std::wstring(L"\\n") : std::wstring(1, c);
        SysFreeString(name);
    }
    accessible->Release();
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    for (int i = 1; i < argc; ++i) {
        const std::wstring command = argv[i];
        HWND form = MainWindow();
        if (command == L"box") {
            // Also before the main window exists: the report of a failed start.
            HWND box = ErrorBox();
            Print(Text(box) + L"|" + Text(GetDlgItem(box, 0xFFFF)));
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            continue;
        }
        if (command == L"ready") {
            Print(L"ready");
            continue;
        }
        if (command == L"wait") {
            // Shown, and its message loop answers: Run paints the window before it takes the
            // first message.
            const auto ready = [](HWND window) {
                DWORD_PTR result = 0;
                return window && IsWindowVisible(window)
                    && SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
            };
            for (int tries = 0; !ready(form) && tries < 1500; ++tries) {
                Sleep(20);
                form = MainWindow();
            }
            if (!ready(form))
                Fail(L"no main window");
            Print(L"window");
            continue;
        }
        if (!form)
            Fail(L"no main window for " + command);
        if (command == L"controls") {
            for (HWND child : Controls(form)) {
                wchar_t name[64] = {};
                GetClassNameW(child, name, 64);
                RECT frame {};
                GetWindowRect(child, &frame);
                MapWindowPoints(nullptr, form, reinterpret_cast<POINT *>(&frame), 2);
                Print(std::wstring(name) + L" " + (IsWindowVisible(child) ? L"1 " : L"0 ")
                    + std::to_wstring(frame.left) + L"," + std::to_wstring(frame.top) + L" "
                    + std::to_wstring(frame.right - frame.left) + L"x"
                    + std::to_wstring(frame.bottom - frame.top) + L" " + Text(child));
            }
        } else if (command == L"image") {
            RECT frame {};
            GetWindowRect(Control(form, L"TImage"), &frame);
            Print(std::to_wstring(frame.left) + L"," + std::to_wstring(frame.top));
        } else if (command == L"size") {
            RECT frame {};
            GetWindowRect(form, &frame);
            Print(
                std::to_wstring(frame.right - frame.left) + L"x" + std::to_wstring(frame.bottom - frame.top));
        } else if (command == L"client") {
            RECT client {};
            GetClientRect(form, &client);
            Print(std::to_wstring(client.right) + L"x" + std::to_wstring(client.bottom));
        } else if (command == L"dpi") {
            Print(std::to_wstring(GetDpiForWindow(form)));
        } else if (command == L"press") {
            HWND button = Control(form, L"Button");
            LARGE_INTEGER frequency {};
            LARGE_INTEGER start {};
            LARGE_INTEGER end {};
            QueryPerformanceFrequency(&frequency);
            QueryPerformanceCounter(&start);
            DWORD_PTR result = 0;
            SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_NORMAL, 5000, &result);
            QueryPerformanceCounter(&end);
            Print(L"press answered in "
                + std::to_wstring((end.QuadPart - start.QuadPart) * 1000000 / frequency.QuadPart) + L" us");
        } else if (command == L"click" && i + 1 < argc) {
            const std::vector<HWND> controls = Controls(form);
            const std::size_t index = std::size_t(_wtoi(argv[++i]));
            if (index >= controls.size())
                Fail(L"no such control");
            HWND control = controls[index];
            // Sent with a time limit: a click that opens the error report returns only when
            // the report is closed.
            DWORD_PTR result = 0;
            SendMessageTimeoutW(
                control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2), SMTO_NORMAL, 2000, &result);
            SendMessageTimeoutW(control, WM_LBUTTONUP, 0, MAKELPARAM(2, 2), SMTO_NORMAL, 2000, &result);
        } else if (command == L"mouse" && i + 3 < argc) {
            HWND control = ControlAt(form, argv[++i]);
            POINT point { _wtoi(argv[i + 1]), _wtoi(argv[i + 2]) };
            i += 2;
            ClientToScreen(control, &point);
            SetForegroundWindow(form);
            SetCursorPos(point.x, point.y);
            INPUT buttons[2] = {};
            buttons[0].type = buttons[1].type = INPUT_MOUSE;
            buttons[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
            buttons[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
            SendInput(2, buttons, sizeof(INPUT));
        } else if (command == L"alt" && i + 1 < argc) {
            TypeAlt(form, WORD(argv[++i][0]));
            // The keys are handled before the next command reads the window.
            Sleep(500);
        } else if (command == L"key" && i + 1 < argc) {
            SetForegroundWindow(form);
            const std::wstring name = argv[++i];
            const WORD key = name == L"tab" ? VK_TAB : name == L"enter" ? VK_RETURN : VK_SPACE;
            INPUT keys[2] = {};
            keys[0].type = keys[1].type = INPUT_KEYBOARD;
            keys[0].ki.wVk = keys[1].ki.wVk = key;
            keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
            SendInput(2, keys, sizeof(INPUT));
            Sleep(500);
        } else if (command == L"focus") {
            GUITHREADINFO info {};
            info.cbSize = sizeof(info);
            GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &info);
            const std::vector<HWND> controls = Controls(form);
            std::size_t index = 0;
            while (index < controls.size() && controls[index] != info.hwndFocus)
                ++index;
            Print(index < controls.size() ? std::to_wstring(index) : L"none");
        } else if (command == L"select" && i + 2 < argc) {
            const int from = _wtoi(argv[++i]);
            const int to = _wtoi(argv[++i]);
            SendMessageW(Control(form, L"Edit", 1), EM_SETSEL, WPARAM(from), LPARAM(to));
        } else if (command == L"selection") {
            DWORD from = 0;
            DWORD to = 0;
            SendMessageW(Control(form, L"Edit", 1), EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                reinterpret_cast<LPARAM>(&to));
            Print(std::to_wstring(from) + L" " + std::to_wstring(to));
        } else if (command == L"settext" && i + 1 < argc) {
            SendMessageW(Control(form, L"Edit"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[++i]));
        } else if (command == L"accessible" && i + 1 < argc) {
            const std::wstring which = argv[++i];
            IAccessible *object = ClientObject(which == L"form" ? form : ControlAt(form, which.c_str()));
            Print(AccessibleText(object, &IAccessible::get_accName) + L"|"
                + AccessibleText(object, &IAccessible::get_accDescription));
            object->Release();
        } else if (command == L"location" && i + 1 < argc) {
            IAccessible *object = ClientObject(ControlAt(form, argv[++i]));
            VARIANT self {};
            self.vt = VT_I4;
            self.lVal = CHILDID_SELF;
            LONG left = 0;
            LONG top = 0;
            LONG width = 0;
            LONG height = 0;
            if (FAILED(object->accLocation(&left, &top, &width, &height, self)))
                Fail(L"no location");
            object->Release();
            POINT corner { left, top };
            ScreenToClient(form, &corner);
            Print(std::to_wstring(corner.x) + L"," + std::to_wstring(corner.y) + L" " + std::to_wstring(width)
                + L"x" + std::to_wstring(height));
        } else if (command == L"announced" && i + 1 < argc) {
            const std::wstring trigger = argv[++i];
            if (trigger != L"press" && (trigger != L"alt" || i + 1 >= argc))
                Fail(L"announced press or announced alt DIGIT");
            CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
            DWORD process = 0;
            GetWindowThreadProcessId(form, &process);
            HWINEVENTHOOK hook
                = SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
                    LiveRegionChanged, process, 0, WINEVENT_OUTOFCONTEXT);
            if (!hook)
                Fail(L"no event hook");
            Announced.clear();
            if (trigger == L"press")
                PostMessageW(Control(form, L"Button"), BM_CLICK, 0, 0);
            else
                TypeAlt(form, WORD(argv[++i][0]));
            // The events come as messages to this thread.
            for (int tries = 0; Announced.empty() && tries < 1000; ++tries) {
                MSG message;
                while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                    DispatchMessageW(&message);
                Sleep(10);
            }
            UnhookWinEvent(hook);
            if (Announced.empty())
                Fail(L"nothing announced");
            Print(Announced);
        } else if (command == L"close") {
            PostMessageW(form, WM_CLOSE, 0, 0);
        } else {
            Fail(L"unknown command " + command);
        }
    }
    return 0;
}

#include "TApplication.h"

#include "Random.h"
#include "TForm.h"
#include "Win32.h"

#include <cstdlib>
#include <exception>
TApplication *Application = nullptr;

namespace {

// A failure outside every handler: the system's box with the exception's text, then exit 1.
[[noreturn]] void LastResort()
{
    UnicodeString text = u"Unknown failure";
    try {
        if (const std::exception_ptr current = std::current_exception())
            std::rethrow_exception(current);
    } catch (const Exception &exception) {
        text = exception.Message;
    } catch (const std::bad_alloc &) {
        text = EOutOfMemory().Message;
    } catch (...) { }
    MessageBoxW(nullptr, Wide(text), Application ? Wide(Application->Title) : L"", MB_ICONSTOP | MB_OK);
    ExitProcess(1);
}

UnicodeString ModuleFileName()
{
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), DWORD(name.size()));
        if (length < name.size())
            return FromWide(name.data(), length);
        name.resize(name.size() * 2);
    }
}

} // namespace

TApplication::TApplication(int &, char **)
{
    // Before anything loads a library: no DLL from the program's folder or the working folder,
    // where a download may have planted one, only the system's.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    Application = this;
    std::set_terminate(LastResort);
    Title = TitleFromFileName(ModuleFileName());
    Randomize();
}

TApplication::~TApplication()
{
    DestroyForms();
    if (Window)
        DestroyWindow(Window);
    if (Application == this)
        Application = nullptr;
}

UnicodeString TApplication::TitleFromFileName(const UnicodeString &fileName)
{
    UnicodeString title = fileName.substr(fileName.rfind(u'\\') + 1);
    title = title.substr(0, title.find(u'.'));
    if (title.size() > 1)
        CharLowerBuffW(reinterpret_cast<wchar_t *>(title.data() + 1), DWORD(title.size() - 1));
    return title;
}

void TApplication::StartFailed()
{
    LastResort();
}

void TApplication::Run()
{
    if (!MainForm)
        return;
    // SW_SHOWDEFAULT honours a request to start maximised or minimised.
    ShowWindow(MainForm->Handle(), SW_SHOWDEFAULT);
    UpdateWindow(MainForm->Handle());
    MSG message {};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (MainForm->PreTranslate(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DestroyForms();
    MainForm = nullptr;
}

void TApplication::ShowException(const Exception &exception)
{
    const UnicodeString text = ReportText(exception.Message);
    if (ReportSink) {
        ReportSink(text, Title);
        return;
    }
    HWND owner = GetActiveWindow();
    // Made on the first report that needs it: a top-level window costs the start time.
    if (!owner && !Window)
        Window = CreateWindowExW(0, L"STATIC", Wide(Title), WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
            GetModuleHandleW(nullptr), nullptr);
    if (!owner)
        owner = Window;
    MessageBoxW(owner, Wide(text), Wide(Title), MB_ICONSTOP | MB_OK);
}

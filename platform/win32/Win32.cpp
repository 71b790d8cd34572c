#include "Win32.h"

UnicodeString SystemMessage(DWORD error)
{
    wchar_t *buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    if (length == 0 || !buffer)
        return {};
    UnicodeString message = FromWide(buffer, length);
    LocalFree(buffer);
    return message;
}

namespace {

// The per-window DPI functions of Windows 10 1607 and later, looked up in the user32 already
// loaded: Windows 7 to 8.1 and older Wines lack them, and an import would stop the start there.
struct DpiFunctions
{
    decltype(&GetDpiForWindow) ForWindow = nullptr;
    decltype(&AdjustWindowRectExForDpi) AdjustRect = nullptr;
    decltype(&GetSystemMetricsForDpi) Metric = nullptr;

    static const DpiFunctions &Get()
    {
        static const DpiFunctions functions;
        return functions;
    }

private:
    DpiFunctions()
    {
        const HMODULE user32 = GetModuleHandleW(L"user32.dll");
        Find(user32, "GetDpiForWindow", ForWindow);
        Find(user32, "AdjustWindowRectExForDpi", AdjustRect);
        Find(user32, "GetSystemMetricsForDpi", Metric);
    }

    template<typename Function> static void Find(HMODULE library, const char *name, Function &function)
    {
        // Through void (*)(), the one function type GCC lets any other be cast to.
        function = library
            ? reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)))
            : nullptr;
    }
};

unsigned SystemDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? unsigned(dpi) : LogicalDpi;
}

} // namespace

unsigned WindowDpi(HWND window)
{
    const DpiFunctions &functions = DpiFunctions::Get();
    const unsigned dpi = functions.ForWindow ? functions.ForWindow(window) : 0;
    return dpi > 0 ? dpi : SystemDpi();
}

void AdjustForDpi(RECT &rect, DWORD style, unsigned dpi)
{
    const DpiFunctions &functions = DpiFunctions::Get();
    if (!functions.AdjustRect || !functions.AdjustRect(&rect, style, FALSE, 0, dpi))
        AdjustWindowRectEx(&rect, style, FALSE, 0);
}

int SystemMetric(int index, unsigned dpi)
{
    const DpiFunctions &functions = DpiFunctions::Get();
    return functions.Metric ? functions.Metric(index, dpi) : GetSystemMetrics(index);
}

HFONT CreateTextFont(const UnicodeString &name, int pixelHeight)
{
    return CreateFontW(-pixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
        Wide(name));
}

COLORREF ColorRef(std::uint32_t color)
{
    if ((color & 0xFF000000u) == 0)
        return GetSysColor(int(color & 0xFF));
    return RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

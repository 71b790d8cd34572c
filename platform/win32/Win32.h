#pragma once

// The Windows headers for this layer's own files, never for a header that the program
// includes: windows.h declares GetACP, WideCharToMultiByte and MultiByteToWideChar with C
// linkage, which CodePage.h declares again as the program sees them, and it defines TextOut
// and LoadIcon as macros, which would rename the canvas's and the form's members.

#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#undef TextOut
#undef LoadIcon

#include "CanvasRules.h"
#include "UnicodeString.h"

#include <cstdint>
#include <string>

// Our strings and the system's wide strings are both UTF-16.
inline const wchar_t *Wide(const UnicodeString &text)
{
    return reinterpret_cast<const wchar_t *>(text.c_str());
}

inline UnicodeString FromWide(const wchar_t *text, std::size_t length)
{
    return UnicodeString(reinterpret_cast<const char16_t *>(text), length);
}

// The system's message text for an error code as it is; empty when the system has none.
UnicodeString SystemMessage(DWORD error);

// An owned GDI object, deleted with its holder.
class GdiObject
{
public:
    explicit GdiObject(HGDIOBJ object = nullptr)
        : Object(object)
    { }

    ~GdiObject() { Reset(); }

    GdiObject(const GdiObject &) = delete;
    GdiObject &operator=(const GdiObject &) = delete;

    void Reset(HGDIOBJ object = nullptr)
    {
        if (Object)
            DeleteObject(Object);
        Object = object;
    }

    HGDIOBJ Get() const { return Object; }

private:
    HGDIOBJ Object;
};

// The DPI that 100 % is; the program's coordinates are pixels at this DPI.
constexpr unsigned LogicalDpi = 96;

// A logical length, place or font height in device pixels at a DPI, by the canvas's rule.
inline int Scaled(int logical, unsigned dpi)
{
    return int(DeviceEdge(logical, double(dpi) / LogicalDpi));
}

// The DPI a window is drawn at: its monitor's where the system tells it per window (Windows 10
// 1607 and later), else the system's.
unsigned WindowDpi(HWND window);
// The outer rectangle of a window of that style around a client rectangle, at a DPI.
void AdjustForDpi(RECT &rect, DWORD style, unsigned dpi);
// A system metric at a DPI (Windows 10 1607 and later), else at the system's.
int SystemMetric(int index, unsigned dpi);

// The classic font of the window and its controls: no antialiasing, so that a text's pixels
// are only its background and its colour, as on the canvas of every platform.
HFONT CreateTextFont(const UnicodeString &name, int pixelHeight);

// The COLORREF of one of our colours: an RGB colour as it is, a system colour from the system.
COLORREF ColorRef(std::uint32_t color);

#include "TCanvas.h"

#include "Exceptions.h"
#include "Win32.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {
// GDI takes coordinates of 27 bits; a line that reaches beyond is first cut to this square,
// far enough outside every surface that the pixels inside stay the same.
constexpr long long GdiLimit = 1 << 26;
} // namespace

TCanvas::~TCanvas()
{
    if (FontHandle)
        DeleteObject(FontHandle);
}

void TCanvas::EndDraw(HDC)
{ }

void TCanvas::Changed(const Area &)
{ }

void TCanvas::Fill(HDC dc, const Area &bounds, Area area, TColor color)
{
    area.Left = std::max(area.Left, bounds.Left);
    area.Top = std::max(area.Top, bounds.Top);
    area.Right = std::min(area.Right, bounds.Right);
    area.Bottom = std::min(area.Bottom, bounds.Bottom);
    if (area.Empty())
        return;
    const RECT rect { LONG(area.Left), LONG(area.Top), LONG(area.Right), LONG(area.Bottom) };
    // ExtTextOut's opaque rectangle fills with the background colour without a brush object.
    SetBkColor(dc, ColorRef(color));
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

// The outline and the inside as five fills, each with an exclusive right and bottom edge.
void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    int width = 0;
    int height = 0;
    HDC dc = BeginDraw(width, height);
    if (!dc)
        return;
    const Area bounds { 0, 0, width, height };
    const RectangleParts parts = RectangleOf(x1, y1, x2, y2);
    const Area changed = parts.Whole.Clipped(width, height);
    if (!changed.Empty()) {
        for (const PixelArea &side : parts.Outline)
            Fill(dc, bounds, side, Pen.Color);
        Fill(dc, bounds, parts.Inside, Brush.Color);
    }
    EndDraw(dc);
    if (!changed.Empty())
        Changed(changed);
}

void TCanvas::MoveTo(int x, int y)
{
    PenX = x;
    PenY = y;
}

// GDI's own line, which leaves out its end point, in a solid pen of one pixel. A line with an
// end beyond GDI's coordinates is cut to them along its way.
void TCanvas::LineTo(int x, int y)
{
    const int startX = PenX;
    const int startY = PenY;
    long long x0 = PenX;
    long long y0 = PenY;
    long long x1 = x;
    long long y1 = y;
    PenX = x;
    PenY = y;
    if (x0 == x1 && y0 == y1)
        return;

    int width = 0;
    int height = 0;
    HDC dc = BeginDraw(width, height);
    if (!dc)
        return;
    const Area changed = LineBounds(startX, startY, x, y).Clipped(width, height);

    const auto outside = [](long long v) {
        return v < -GdiLimit || v > GdiLimit;
    };
    if (outside(x0) || outside(y0) || outside(x1) || outside(y1)) {
        // Cut in floating point along the line; the end point stays left out only when it
        // was inside the limit.
        double t0 = 0;
        double t1 = 1;
        const double dx = double(x1 - x0);
        const double dy = double(y1 - y0);
        const auto clip = [&](double p, double q) {
            if (p == 0)
                return q >= 0;
            const double r = q / p;
            if (p < 0)
                t0 = std::max(t0, r);
            else
                t1 = std::min(t1, r);
            return t0 <= t1;
        };
        const double limit = double(GdiLimit);
        if (!clip(-dx, double(x0) + limit) || !clip(dx, limit - double(x0)) || !clip(-dy, double(y0) + limit)
            || !clip(dy, limit - double(y0))) {
            EndDraw(dc);
            return;
        }
        const long long cx0 = std::llround(double(x0) + t0 * dx);
        const long long cy0 = std::llround(double(y0) + t0 * dy);
        const long long cx1 = std::llround(double(x0) + t1 * dx);
        const long long cy1 = std::llround(double(y0) + t1 * dy);
        x0 = cx0;
        y0 = cy0;
        x1 = cx1;
        y1 = cy1;
    }

    const GdiObject pen(CreatePen(PS_SOLID, 1, ColorRef(Pen.Color)));
    const HGDIOBJ old = SelectObject(dc, pen.Get());
    MoveToEx(dc, int(x0), int(y0), nullptr);
    ::LineTo(dc, int(x1), int(y1));
    SelectObject(dc, old);
    EndDraw(dc);
    if (!changed.Empty())
        Changed(changed);
}

HFONT TCanvas::TextFont()
{
    if (!FontHandle || Font.Name != FontName || Font.Height != FontHeight) {
        if (FontHandle)
            DeleteObject(FontHandle);
        FontHandle = CreateTextFont(Font.Name, std::abs(Font.Height));
        FontName = Font.Name;
        FontHeight = Font.Height;
    }
    return FontHandle;
}

// The cell is the text's advance by the font's height; glyphs are clipped to it, so drawing
// the same text again replaces all of the old one.
void TCanvas::TextOut(int x, int y, const UnicodeString &text)
{
    int width = 0;
    int height = 0;
    HDC dc = BeginDraw(width, height);
    if (!dc) {
        return;
    }
    const HGDIOBJ oldFont = SelectObject(dc, TextFont());
    SIZE extent {};
    GetTextExtentPoint32W(dc, Wide(text), int(text.size()), &extent);
    TEXTMETRICW metrics {};
    GetTextMetricsW(dc, &metrics);
    PenX = PenAfterText(x, extent.cx);
    PenY = y;
    const Area changed = TextCellArea(x, y, extent.cx, metrics.tmHeight).Clipped(width, height);
    if (!changed.Empty()) {
        const RECT cell { LONG(changed.Left), LONG(changed.Top), LONG(changed.Right), LONG(changed.Bottom) };
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, ColorRef(Brush.Color));
        SetTextColor(dc, ColorRef(Font.Color));
        SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
        ExtTextOutW(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &cell, Wide(text), UINT(text.size()), nullptr);
    }
    SelectObject(dc, oldFont);
    EndDraw(dc);
    if (!changed.Empty())
        Changed(changed);
}

TBitmapCanvas::TBitmapCanvas(int width, int height)
    : BitmapWidth(width)
    , BitmapHeight(height)
{ }

TBitmapCanvas::~TBitmapCanvas()
{
    if (MemoryDC) {
        SelectObject(MemoryDC, OldBitmap);
        DeleteDC(MemoryDC);
        DeleteObject(Bitmap);
    }
}

void TBitmapCanvas::Create()
{
    if (MemoryDC)
        return;
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = BitmapWidth;
    info.bmiHeader.biHeight = -BitmapHeight; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        throw EOutOfMemory();
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) {
        DeleteObject(bitmap);
        throw EOutOfMemory();
    }
    Bitmap = bitmap;
    MemoryDC = dc;
    Bits = static_cast<std::uint32_t *>(bits);
    OldBitmap = SelectObject(dc, bitmap);
    std::fill_n(Bits, std::size_t(BitmapWidth) * std::size_t(BitmapHeight), 0x00FFFFFFu);
}

HDC TBitmapCanvas::BeginDraw(int &width, int &height)
{
    Create();
    width = BitmapWidth;
    height = BitmapHeight;
    return MemoryDC;
}

std::uint32_t TBitmapCanvas::Pixel(int x, int y) const
{
    GdiFlush();
    return Bits[std::size_t(y) * std::size_t(BitmapWidth) + std::size_t(x)] & 0x00FFFFFFu;
}

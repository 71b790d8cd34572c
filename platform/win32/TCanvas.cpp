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

// The logical size of a surface of width × height device pixels: every logical pixel that
// touches it.
long long LogicalExtent(int device, double scale)
{
    return (long long)std::ceil(double(device) / scale);
}

// GDI's own line, which leaves out its end point, in a solid pen of one pixel, with the origin
// at (left, top). A line with an end beyond GDI's coordinates is cut to them along its way.
void GdiLine(HDC dc, COLORREF color, long long x0, long long y0, long long x1, long long y1, long long left,
    long long top)
{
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
            || !clip(dy, limit - double(y0)))
            return;
        const long long cx0 = std::llround(double(x0) + t0 * dx);
        const long long cy0 = std::llround(double(y0) + t0 * dy);
        const long long cx1 = std::llround(double(x0) + t1 * dx);
        const long long cy1 = std::llround(double(y0) + t1 * dy);
        x0 = cx0;
        y0 = cy0;
        x1 = cx1;
        y1 = cy1;
    }
    const GdiObject pen(CreatePen(PS_SOLID, 1, color));
    const HGDIOBJ old = SelectObject(dc, pen.Get());
    MoveToEx(dc, int(x0 - left), int(y0 - top), nullptr);
    ::LineTo(dc, int(x1 - left), int(y1 - top));
    SelectObject(dc, old);
}

// Operations drawn on a bitmap since it was last covered whole, at most; beyond, its pixels
// are enlarged on a change of DPI rather than drawn again.
constexpr std::size_t MaxRecorded = 4096;

} // namespace

TCanvas::~TCanvas()
{
    if (LogicalFont.Handle)
        DeleteObject(LogicalFont.Handle);
    if (DeviceFont.Handle)
        DeleteObject(DeviceFont.Handle);
}

void TCanvas::EndDraw(HDC)
{ }

unsigned TCanvas::Dpi() const
{
    return LogicalDpi;
}

void TCanvas::Changed(const Area &)
{ }

void TCanvas::Drew(const Operation &)
{ }

void TCanvas::Replay(const std::vector<Operation> &operations)
{
    const TBrush brush = Brush;
    const TPen pen = Pen;
    const TFont font = Font;
    const int penX = PenX;
    const int penY = PenY;
    for (const Operation &operation : operations) {
        Brush = operation.Brush;
        Pen = operation.Pen;
        Font = operation.Font;
        switch (operation.What) {
        case Operation::Kind::Rectangle:
            Rectangle(operation.X1, operation.Y1, operation.X2, operation.Y2);
            break;
        case Operation::Kind::Line:
            MoveTo(operation.X1, operation.Y1);
            LineTo(operation.X2, operation.Y2);
            break;
        case Operation::Kind::Text:
            TextOut(operation.X1, operation.Y1, operation.Text);
            break;
        }
    }
    Brush = brush;
    Pen = pen;
    Font = font;
    PenX = penX;
    PenY = penY;
}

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
    const double scale = double(Dpi()) / LogicalDpi;
    const Area bounds { 0, 0, width, height };
    const RectangleParts parts = RectangleOf(x1, y1, x2, y2);
    const Area changed = parts.Whole.Clipped(LogicalExtent(width, scale), LogicalExtent(height, scale));
    if (!changed.Empty()) {
        for (const PixelArea &side : parts.Outline)
            Fill(dc, bounds, DeviceArea(side, scale), Pen.Color);
        Fill(dc, bounds, DeviceArea(parts.Inside, scale), Brush.Color);
    }
    EndDraw(dc);
    if (!changed.Empty()) {
        Drew({ Operation::Kind::Rectangle, x1, y1, x2, y2, {}, Brush, Pen, Font });
        Changed(DeviceArea(changed, scale).Clipped(width, height));
    }
}

void TCanvas::MoveTo(int x, int y)
{
    PenX = x;
    PenY = y;
}

// At 96 DPI GDI's own line. At another DPI the same line is drawn by GDI on a mask of the
// logical pixels it may change, and each of its pixels becomes the device pixels under it.
void TCanvas::DrawLine(HDC dc, const Area &bounds, double scale, int x0, int y0, int x1, int y1)
{
    const COLORREF color = ColorRef(Pen.Color);
    if (scale == 1) {
        GdiLine(dc, color, x0, y0, x1, y1, 0, 0);
        return;
    }
    const Area area
        = LineBounds(x0, y0, x1, y1)
              .Clipped(LogicalExtent(int(bounds.Right), scale), LogicalExtent(int(bounds.Bottom), scale));
    if (area.Empty())
        return;
    const int maskWidth = int(area.Right - area.Left);
    const int maskHeight = int(area.Bottom - area.Top);
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = maskWidth;
    info.bmiHeader.biHeight = -maskHeight; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    const GdiObject mask(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    HDC maskDC = mask.Get() ? CreateCompatibleDC(nullptr) : nullptr;
    if (!maskDC)
        throw EOutOfMemory();
    const HGDIOBJ oldBitmap = SelectObject(maskDC, mask.Get());
    auto *pixels = static_cast<std::uint32_t *>(bits);
    std::fill_n(pixels, std::size_t(maskWidth) * std::size_t(maskHeight), 0u);
    GdiLine(maskDC, RGB(255, 255, 255), x0, y0, x1, y1, area.Left, area.Top);
    GdiFlush();
    // Each run of the line's pixels in a row is filled at once.
    for (int row = 0; row < maskHeight; ++row) {
        const std::uint32_t *line = pixels + std::size_t(row) * std::size_t(maskWidth);
        for (int column = 0; column < maskWidth;) {
            if (line[column] == 0) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < maskWidth && line[column] != 0)
                ++column;
            const long long y = area.Top + row;
            Fill(dc, bounds, DeviceArea({ area.Left + first, y, area.Left + column, y + 1 }, scale),
                Pen.Color);
        }
    }
    SelectObject(maskDC, oldBitmap);
    DeleteDC(maskDC);
}

void TCanvas::LineTo(int x, int y)
{
    const int startX = PenX;
    const int startY = PenY;
    PenX = x;
    PenY = y;
    if (startX == x && startY == y)
        return;

    int width = 0;
    int height = 0;
    HDC dc = BeginDraw(width, height);
    if (!dc)
        return;
    const double scale = double(Dpi()) / LogicalDpi;
    const Area changed
        = LineBounds(startX, startY, x, y).Clipped(LogicalExtent(width, scale), LogicalExtent(height, scale));
    DrawLine(dc, { 0, 0, width, height }, scale, startX, startY, x, y);
    EndDraw(dc);
    if (!changed.Empty()) {
        Drew({ Operation::Kind::Line, startX, startY, x, y, {}, Brush, Pen, Font });
        Changed(DeviceArea(changed, scale).Clipped(width, height));
    }
}

HFONT TCanvas::FontAt(TextFont &font, unsigned dpi)
{
    if (!font.Handle || Font.Name != font.Name || Font.Height != font.Height || dpi != font.Dpi) {
        if (font.Handle)
            DeleteObject(font.Handle);
        // Rounded down, so that the glyphs do not outgrow the cell of 96 DPI scaled up: at 144
        // DPI 11 pixels become 16, not 17, which would cut the last letter of "sam" short.
        font.Handle = CreateTextFont(Font.Name, int(unsigned(std::abs(Font.Height)) * dpi / LogicalDpi));
        font.Name = Font.Name;
        font.Height = Font.Height;
        font.Dpi = dpi;
    }
    return font.Handle;
}

// The cell is the text's advance by the font's height at 96 DPI; glyphs are clipped to it, so
// drawing the same text again replaces all of the old one.
void TCanvas::TextOut(int x, int y, const UnicodeString &text)
{
    int width = 0;
    int height = 0;
    HDC dc = BeginDraw(width, height);
    if (!dc) {
        return;
    }
    const unsigned dpi = Dpi();
    const double scale = double(dpi) / LogicalDpi;
    const HGDIOBJ oldFont = SelectObject(dc, FontAt(LogicalFont, LogicalDpi));
    SIZE extent {};
    GetTextExtentPoint32W(dc, Wide(text), int(text.size()), &extent);
    TEXTMETRICW metrics {};
    GetTextMetricsW(dc, &metrics);
    PenX = PenAfterText(x, extent.cx);
    PenY = y;
    const Area logical = TextCellArea(x, y, extent.cx, metrics.tmHeight);
    const Area changed = logical.Clipped(LogicalExtent(width, scale), LogicalExtent(height, scale));
    const Area device = DeviceArea(logical, scale).Clipped(width, height);
    if (!changed.Empty() && !device.Empty()) {
        if (dpi != LogicalDpi)
            SelectObject(dc, FontAt(DeviceFont, dpi));
        const RECT cell { LONG(device.Left), LONG(device.Top), LONG(device.Right), LONG(device.Bottom) };
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, ColorRef(Brush.Color));
        SetTextColor(dc, ColorRef(Font.Color));
        SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
        ExtTextOutW(dc, int(DeviceEdge(x, scale)), int(DeviceEdge(y, scale)), ETO_OPAQUE | ETO_CLIPPED, &cell,
            Wide(text), UINT(text.size()), nullptr);
    }
    SelectObject(dc, oldFont);
    EndDraw(dc);
    if (!changed.Empty() && !device.Empty()) {
        Drew({ Operation::Kind::Text, x, y, 0, 0, text, Brush, Pen, Font });
        Changed(device);
    }
}

TBitmapCanvas::TBitmapCanvas(int width, int height, unsigned dpi)
    : LogicalWidth(width)
    , LogicalHeight(height)
    , BitmapDpi(dpi)
    , BitmapWidth(Scaled(width, dpi))
    , BitmapHeight(Scaled(height, dpi))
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

void TBitmapCanvas::Drew(const Operation &operation)
{
    // A rectangle over the whole surface leaves nothing of what was drawn before.
    const PixelArea whole = RectangleOf(operation.X1, operation.Y1, operation.X2, operation.Y2).Whole;
    if (operation.What == Operation::Kind::Rectangle && whole.Left <= 0 && whole.Top <= 0
        && whole.Right >= LogicalWidth && whole.Bottom >= LogicalHeight) {
        Drawn.clear();
        DrawnWhole = true;
    }
    if (!DrawnWhole)
        return;
    if (Drawn.size() == MaxRecorded) {
        Drawn.clear();
        DrawnWhole = false;
        return;
    }
    Drawn.push_back(operation);
}

void TBitmapCanvas::Rescale(unsigned dpi)
{
    if (dpi == BitmapDpi)
        return;

    // The old bitmap, deleted when done, whatever happens.
    struct Previous
    {
        HDC Dc;
        HBITMAP Bitmap;
        void *Selected;

        ~Previous()
        {
            if (Dc) {
                SelectObject(Dc, Selected);
                DeleteDC(Dc);
                DeleteObject(Bitmap);
            }
        }
    } old { MemoryDC, Bitmap, OldBitmap };

    const int oldWidth = BitmapWidth;
    const int oldHeight = BitmapHeight;
    MemoryDC = nullptr;
    Bitmap = nullptr;
    OldBitmap = nullptr;
    Bits = nullptr;
    BitmapDpi = dpi;
    BitmapWidth = Scaled(LogicalWidth, dpi);
    BitmapHeight = Scaled(LogicalHeight, dpi);
    if (!old.Dc)
        return;
    std::vector<Operation> operations;
    operations.swap(Drawn);
    Create();
    if (DrawnWhole) {
        Replay(operations);
    } else {
        SetStretchBltMode(MemoryDC, COLORONCOLOR);
        StretchBlt(MemoryDC, 0, 0, BitmapWidth, BitmapHeight, old.Dc, 0, 0, oldWidth, oldHeight, SRCCOPY);
    }
}

std::uint32_t TBitmapCanvas::Pixel(int x, int y) const
{
    GdiFlush();
    return Bits[std::size_t(y) * std::size_t(BitmapWidth) + std::size_t(x)] & 0x00FFFFFFu;
}

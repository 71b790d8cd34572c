#include "TControlCanvas.h"

#include "Elements.h"
#include "Page.h"

#include <algorithm>
#include <cstdint>
#include <emscripten.h>
#include <vector>

namespace {

// Copies the device pixels of a changed logical area of a canvas's bitmap to its element, as
// the RGBA bytes of ImageData.
void Paint(int element, const TCanvas &canvas, const PixelArea &logical)
{
    const PixelArea area
        = DeviceArea(logical, canvas.Scale()).Clipped(canvas.DeviceWidth(), canvas.DeviceHeight());
    if (element < 0 || area.Empty() || canvas.Pixels().empty())
        return;
    const int width = int(area.Right - area.Left);
    const int height = int(area.Bottom - area.Top);
    std::vector<std::uint8_t> part(4 * std::size_t(width) * std::size_t(height));
    std::uint8_t *out = part.data();
    for (int y = 0; y < height; ++y) {
        const TColor *row
            = canvas.Pixels().data() + std::size_t(area.Top + y) * std::size_t(canvas.DeviceWidth());
        for (long long x = area.Left; x < area.Right; ++x) {
            *out++ = std::uint8_t(row[x] >> 16);
            *out++ = std::uint8_t(row[x] >> 8);
            *out++ = std::uint8_t(row[x]);
            *out++ = 0xFF;
        }
    }
    PagePaint(element, part.data(), int(area.Left), int(area.Top), width, height);
}

// The areas that handlers changed, copied to the page once the handler has ended, as a
// window repaints after its message: one copy of the chart for a press, not one a column.
struct PendingPaint
{
    int Element;
    const TCanvas *Canvas;
    PixelArea Area;
};

std::vector<PendingPaint> &Pending()
{
    static std::vector<PendingPaint> pending;
    return pending;
}

// The canvases on the page with their elements: a <canvas> has the device pixels of its
// bitmap and the logical size as CSS pixels.
struct ShownCanvas
{
    int Element;
    TCanvas *Canvas;
};

std::vector<ShownCanvas> &ShownCanvases()
{
    static std::vector<ShownCanvas> shown;
    return shown;
}

void SizeElement(int element, const TCanvas &canvas)
{
    PageSetNumber(element, "width", canvas.DeviceWidth());
    PageSetNumber(element, "height", canvas.DeviceHeight());
    SetStyle(element, "--width", Pixels(canvas.Width()));
    SetStyle(element, "--height", Pixels(canvas.Height()));
}

} // namespace

void MarkChanged(int element, const TCanvas &canvas, const PixelArea &area)
{
    for (PendingPaint &paint : Pending()) {
        if (paint.Canvas == &canvas) {
            paint.Area = { std::min(paint.Area.Left, area.Left), std::min(paint.Area.Top, area.Top),
                std::max(paint.Area.Right, area.Right), std::max(paint.Area.Bottom, area.Bottom) };
            return;
        }
    }
    Pending().push_back({ element, &canvas, area });
}

void PaintPending()
{
    std::vector<PendingPaint> pending;
    pending.swap(Pending());
    for (const PendingPaint &paint : pending)
        Paint(paint.Element, *paint.Canvas, paint.Area);
}

void ShowCanvas(int element, TCanvas &canvas)
{
    SizeElement(element, canvas);
    ShownCanvases().push_back({ element, &canvas });
    if (ShownCanvases().size() == 1)
        PageWatchRatio();
}

// At a new ratio every canvas is drawn again at the device's resolution: a resized <canvas> is
// empty, so its whole bitmap is copied.
EMSCRIPTEN_KEEPALIVE void RatioChanged()
{
    const double scale = CanvasScale();
    for (const ShownCanvas &shown : ShownCanvases()) {
        if (shown.Canvas->Scale() == scale)
            continue;
        shown.Canvas->SetScale(scale);
        SizeElement(shown.Element, *shown.Canvas);
        MarkChanged(shown.Element, *shown.Canvas, { 0, 0, shown.Canvas->Width(), shown.Canvas->Height() });
    }
    PaintPending();
}

void TControlCanvas::Changed(const PixelArea &area)
{
    MarkChanged(Element, *this, area);
}

// The cells of a text stand on the form's background in the form's text colour, whichever
// scheme the page has when they are drawn.
TColor TControlCanvas::Resolve(TColor color) const
{
    if (!IsSystemColor(color) || Element < 0)
        return TCanvas::Resolve(color);
    return PageSchemeColor(Element, color == clBtnFace ? 0 : 1);
}

#include "TCanvas.h"

#include "Exceptions.h"
#include "WebGlyphs.h"

#include <algorithm>
#include <new>
#include <set>
#include <unordered_map>

namespace {

// The key of a cell: its ratio (a multiple of a quarter), its font and its text.
std::u16string CellKey(double scale, std::u16string_view font, std::u16string_view text)
{
    return std::u16string(1, char16_t(scale * 4)) + std::u16string(font) + u'\n' + std::u16string(text);
}

// The cells by ratio, font and text, indexed once.
const WebGlyph *Glyph(double scale, const UnicodeString &font, std::u16string_view text)
{
    static const auto index = [] {
        std::unordered_map<std::u16string, const WebGlyph *> cells;
        for (std::size_t i = 0; i < WebGlyphCount; ++i)
            cells.emplace(CellKey(WebGlyphs[i].Scale, WebGlyphs[i].Font, WebGlyphs[i].Text), &WebGlyphs[i]);
        return cells;
    }();
    const auto found = index.find(CellKey(scale, font, text));
    return found == index.end() ? nullptr : found->second;
}

// The ratio of the cells to draw at a ratio: the same, else the next larger one that there are
// cells of, else the largest.
double CellScale(double scale)
{
    static const std::set<double> scales = [] {
        std::set<double> all;
        for (std::size_t i = 0; i < WebGlyphCount; ++i)
            all.insert(WebGlyphs[i].Scale);
        return all;
    }();
    const auto found = scales.lower_bound(scale);
    return found == scales.end() ? *scales.rbegin() : *found;
}

// A text as cells: the whole text when it has one of its own (a kerned pair stays as Linux
// draws it), else a cell a character, '?' for a character the fonts lack.
std::vector<const WebGlyph *> Cells(double scale, const UnicodeString &font, const UnicodeString &text)
{
    const UnicodeString face = Glyph(scale, font, u" ") ? font : UnicodeString(u"Tahoma");
    if (const WebGlyph *whole = Glyph(scale, face, text))
        return { whole };
    std::vector<const WebGlyph *> cells;
    for (const char16_t unit : text) {
        const WebGlyph *cell = Glyph(scale, face, std::u16string_view(&unit, 1));
        cells.push_back(cell ? cell : Glyph(scale, face, u"?"));
    }
    return cells;
}

// The pixels [First, Last) of a cell's picture of size pixels under pixel i of the n device
// pixels that the cell covers: at the cell's own ratio the same pixel, at another those whose
// middles it covers, so that no stroke of a glyph is lost when it is drawn smaller, or else the
// one under its middle.
struct Span
{
    long long First, Last;
};

Span Under(long long i, long long n, long long size, bool same)
{
    if (same)
        return { i, i + 1 };
    const long long first = (2 * i * size + n - 1) / (2 * n);
    const long long last = (2 * (i + 1) * size + n - 1) / (2 * n);
    if (last > first)
        return { first, last };
    const long long middle = (2 * i + 1) * size / (2 * n);
    return { middle, middle + 1 };
}

bool Inked(const WebGlyph &cell, Span rows, Span columns)
{
    for (long long row = rows.First; row < std::min<long long>(rows.Last, cell.DeviceHeight); ++row)
        for (long long column = columns.First; column < std::min<long long>(columns.Last, cell.DeviceWidth);
             ++column) {
            const long long bit = row * cell.DeviceWidth + column;
            if (cell.Bits[bit / 8] >> (bit % 8) & 1)
                return true;
        }
    return false;
}

bool Inside(const PixelArea &inner, const PixelArea &outer)
{
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right
        && inner.Bottom <= outer.Bottom;
}

} // namespace

TCanvas::TCanvas(int width, int height, double scale)
    : BitmapWidth(std::max(width, 0))
    , BitmapHeight(std::max(height, 0))
    , DeviceScale(scale)
{ }

TColor TCanvas::Resolve(TColor color) const
{
    if (!IsSystemColor(color))
        return color;
    return color == clBtnFace ? ColorFromRGB(240, 240, 240) : clBlack;
}

void TCanvas::Changed(const PixelArea &)
{ }

void TCanvas::Create()
{
    if (!Bits.empty() || BitmapWidth == 0 || BitmapHeight == 0)
        return;
    try {
        Bits.assign(std::size_t(DeviceWidth()) * std::size_t(DeviceHeight()), clWhite);
    } catch (const std::bad_alloc &) {
        throw EOutOfMemory();
    }
}

TColor TCanvas::Pixel(int x, int y)
{
    Create();
    return Bits.at(std::size_t(y) * std::size_t(DeviceWidth()) + std::size_t(x));
}

void TCanvas::SetScale(double scale)
{
    if (scale == DeviceScale)
        return;
    DeviceScale = scale;
    const bool made = !Bits.empty();
    Bits.clear();
    if (!made)
        return;
    Create();
    for (const Drawing &drawing : Shown)
        Draw(drawing);
    Changed({ 0, 0, BitmapWidth, BitmapHeight });
}

// A logical area covers the device pixels under it.
void TCanvas::Fill(const PixelArea &area, TColor color)
{
    const PixelArea cut = DeviceArea(area.Clipped(BitmapWidth, BitmapHeight), DeviceScale);
    if (cut.Empty())
        return;
    const TColor rgb = Resolve(color);
    const std::size_t stride = std::size_t(DeviceWidth());
    for (long long y = cut.Top; y < cut.Bottom; ++y) {
        TColor *row = Bits.data() + std::size_t(y) * stride;
        std::fill(row + cut.Left, row + cut.Right, rgb);
    }
}

// A drawing that covers all of earlier ones hides them: they need not be drawn again.
void TCanvas::Keep(Drawing drawing, bool opaque)
{
    if (opaque) {
        Shown.erase(std::remove_if(Shown.begin(), Shown.end(),
                        [&](const Drawing &earlier) {
                            return Inside(earlier.Area, drawing.Area);
                        }),
            Shown.end());
    }
    Shown.push_back(std::move(drawing));
}

void TCanvas::Draw(const Drawing &drawing)
{
    switch (drawing.Kind) {
    case Drawing::Box: {
        const RectangleParts parts = RectangleOf(drawing.X1, drawing.Y1, drawing.X2, drawing.Y2);
        for (const PixelArea &side : parts.Outline)
            Fill(side, drawing.Pen.Color);
        Fill(parts.Inside, drawing.Brush.Color);
        break;
    }
    case Drawing::Line:
        ForEachLineRun(drawing.X1, drawing.Y1, drawing.X2, drawing.Y2, BitmapWidth, BitmapHeight,
            [&](const PixelArea &run) {
                Fill(run, drawing.Pen.Color);
            });
        break;
    case Drawing::Cell: {
        // Cells of this ratio are copied as Linux copies its cell, from their top-left corner;
        // those of another ratio are sampled to the device pixels of each logical cell.
        const double cellScale = CellScale(DeviceScale);
        const std::vector<const WebGlyph *> cells = Cells(cellScale, drawing.Font.Name, drawing.Text);
        int height = 0;
        for (const WebGlyph *cell : cells)
            height = std::max(height, cell->Height);
        const TColor background = Resolve(drawing.Brush.Color);
        const TColor ink = Resolve(drawing.Font.Color);
        const std::size_t stride = std::size_t(DeviceWidth());
        long long left = drawing.X1;
        for (const WebGlyph *cell : cells) {
            const PixelArea device = DeviceArea(
                { left, drawing.Y1, left + cell->Width, (long long)drawing.Y1 + height }, DeviceScale);
            const PixelArea cut = device.Clipped(DeviceWidth(), DeviceHeight());
            const bool same = cellScale == DeviceScale;
            for (long long py = cut.Top; py < cut.Bottom; ++py) {
                const Span rows
                    = Under(py - device.Top, device.Bottom - device.Top, DeviceEdge(height, cellScale), same);
                for (long long px = cut.Left; px < cut.Right; ++px) {
                    const Span columns
                        = Under(px - device.Left, device.Right - device.Left, cell->DeviceWidth, same);
                    Bits[std::size_t(py) * stride + std::size_t(px)]
                        = Inked(*cell, rows, columns) ? ink : background;
                }
            }
            left += cell->Width;
        }
        break;
    }
    }
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    Create();
    const PixelArea changed = RectangleOf(x1, y1, x2, y2).Whole.Clipped(BitmapWidth, BitmapHeight);
    if (changed.Empty())
        return;
    const Drawing drawing { Drawing::Box, x1, y1, x2, y2, {}, Pen, Brush, Font, changed };
    Draw(drawing);
    Keep(drawing, true);
    Changed(changed);
}

void TCanvas::MoveTo(int x, int y)
{
    PenX = x;
    PenY = y;
}

void TCanvas::LineTo(int x, int y)
{
    Create();
    const PixelArea changed = LineBounds(PenX, PenY, x, y).Clipped(BitmapWidth, BitmapHeight);
    const Drawing drawing { Drawing::Line, PenX, PenY, x, y, {}, Pen, Brush, Font, changed };
    PenX = x;
    PenY = y;
    if (changed.Empty())
        return;
    Draw(drawing);
    Keep(drawing, false);
    Changed(changed);
}

void TCanvas::TextOut(int x, int y, const UnicodeString &text)
{
    Create();
    long long advance = 0;
    int height = 0;
    for (const WebGlyph *cell : Cells(1, Font.Name, text)) {
        advance += cell->Width;
        height = std::max(height, cell->Height);
    }
    PenX = PenAfterText(x, advance);
    PenY = y;
    const PixelArea area = TextCellArea(x, y, advance, height).Clipped(BitmapWidth, BitmapHeight);
    if (area.Empty())
        return;
    const Drawing drawing { Drawing::Cell, x, y, 0, 0, text, Pen, Brush, Font, area };
    Draw(drawing);
    Keep(drawing, true);
    Changed(area);
}

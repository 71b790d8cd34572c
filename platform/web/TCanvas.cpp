#include "TCanvas.h"

#include "Exceptions.h"
#include "WebGlyphs.h"

#include <algorithm>
#include <new>
#include <unordered_map>

namespace {

// The cells by font and text, indexed once.
const WebGlyph *Glyph(const UnicodeString &font, std::u16string_view text)
{
    static const auto index = [] {
        std::unordered_map<std::u16string, const WebGlyph *> cells;
        for (std::size_t i = 0; i < WebGlyphCount; ++i)
            cells.emplace(std::u16string(WebGlyphs[i].Font) + u'\n' + WebGlyphs[i].Text, &WebGlyphs[i]);
        return cells;
    }();
    const auto found = index.find(font + u'\n' + UnicodeString(text));
    return found == index.end() ? nullptr : found->second;
}

// A text as cells: the whole text when it has one of its own (a kerned pair stays as Linux
// draws it), else a cell a character, '?' for a character the fonts lack.
std::vector<const WebGlyph *> Cells(const UnicodeString &font, const UnicodeString &text)
{
    const UnicodeString face = Glyph(font, u" ") ? font : UnicodeString(u"Tahoma");
    if (const WebGlyph *whole = Glyph(face, text))
        return { whole };
    std::vector<const WebGlyph *> cells;
    for (const char16_t unit : text) {
        const WebGlyph *cell = Glyph(face, std::u16string_view(&unit, 1));
        cells.push_back(cell ? cell : Glyph(face, u"?"));
    }
    return cells;
}

} // namespace

TCanvas::TCanvas(int width, int height)
    : BitmapWidth(std::max(width, 0))
    , BitmapHeight(std::max(height, 0))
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
        Bits.assign(std::size_t(BitmapWidth) * std::size_t(BitmapHeight), clWhite);
    } catch (const std::bad_alloc &) {
        throw EOutOfMemory();
    }
}

TColor TCanvas::Pixel(int x, int y)
{
    Create();
    return Bits.at(std::size_t(y) * std::size_t(BitmapWidth) + std::size_t(x));
}

void TCanvas::Fill(const PixelArea &area, TColor color)
{
    const PixelArea cut = area.Clipped(BitmapWidth, BitmapHeight);
    if (cut.Empty())
        return;
    const TColor rgb = Resolve(color);
    for (long long y = cut.Top; y < cut.Bottom; ++y) {
        TColor *row = Bits.data() + std::size_t(y) * std::size_t(BitmapWidth);
        std::fill(row + cut.Left, row + cut.Right, rgb);
    }
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    Create();
    const RectangleParts parts = RectangleOf(x1, y1, x2, y2);
    const PixelArea changed = parts.Whole.Clipped(BitmapWidth, BitmapHeight);
    if (changed.Empty())
        return;
    for (const PixelArea &side : parts.Outline)
        Fill(side, Pen.Color);
    Fill(parts.Inside, Brush.Color);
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
    ForEachLineRun(PenX, PenY, x, y, BitmapWidth, BitmapHeight, [this](const PixelArea &run) {
        Fill(run, Pen.Color);
    });
    PenX = x;
    PenY = y;
    if (!changed.Empty())
        Changed(changed);
}

void TCanvas::TextOut(int x, int y, const UnicodeString &text)
{
    Create();
    const std::vector<const WebGlyph *> cells = Cells(Font.Name, text);
    long long advance = 0;
    int height = 0;
    for (const WebGlyph *cell : cells) {
        advance += cell->Width;
        height = std::max(height, cell->Height);
    }
    PenX = PenAfterText(x, advance);
    PenY = y;
    const PixelArea area = TextCellArea(x, y, advance, height).Clipped(BitmapWidth, BitmapHeight);
    if (area.Empty())
        return;
    const TColor background = Resolve(Brush.Color);
    const TColor ink = Resolve(Font.Color);
    long long left = x;
    for (const WebGlyph *cell : cells) {
        for (int row = 0; row < height; ++row) {
            const long long py = (long long)y + row;
            if (py < area.Top || py >= area.Bottom)
                continue;
            for (int column = 0; column < cell->Width; ++column) {
                const long long px = left + column;
                if (px < area.Left || px >= area.Right)
                    continue;
                const int bit = row * cell->Width + column;
                const bool inked = row < cell->Height && (cell->Bits[bit / 8] >> (bit % 8) & 1);
                Bits[std::size_t(py) * std::size_t(BitmapWidth) + std::size_t(px)] = inked ? ink : background;
            }
        }
        left += cell->Width;
    }
    Changed(area);
}

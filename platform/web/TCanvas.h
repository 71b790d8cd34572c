#pragma once

// A drawing surface with the classic canvas rules (CanvasRules.h) on a bitmap of its own in
// memory, which a page shows on a <canvas>. Texts are drawn from the cells that the Linux
// canvas draws (WebGlyphs.h), so the pixels are the same as there whatever the browser's
// fonts; shapes and texts have no shades between their colours.

#include "CanvasRules.h"
#include "CanvasTools.h"
#include "UnicodeString.h"

#include <cstdint>
#include <vector>

class TCanvas
{
public:
    // The bitmap is white and is made on the first drawing, at this size.
    TCanvas(int width, int height);
    virtual ~TCanvas() = default;

    TBrush Brush;
    TPen Pen;
    TFont Font;

    void Rectangle(int x1, int y1, int x2, int y2);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void TextOut(int x, int y, const UnicodeString &text);

    int Width() const { return BitmapWidth; }

    int Height() const { return BitmapHeight; }

    // 0xFFRRGGBB, as ColorFromRGB gives it; the bitmap is made if it is not yet.
    TColor Pixel(int x, int y);

    // The pixels, row after row; empty until the first drawing.
    const std::vector<TColor> &Pixels() const { return Bits; }

    // The RGB value of a colour as drawn. A bitmap is a picture of its own, so its system
    // colours keep the classic scheme (black text); a window's surface follows the page's.
    virtual TColor Resolve(TColor color) const;

protected:
    // Called after each operation with the area it changed, already cut to the bitmap.
    virtual void Changed(const PixelArea &area);

private:
    void Create();
    void Fill(const PixelArea &area, TColor color);

    int BitmapWidth;
    int BitmapHeight;
    std::vector<TColor> Bits;
    int PenX = 0;
    int PenY = 0;
};

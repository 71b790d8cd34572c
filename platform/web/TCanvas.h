#pragma once

// A drawing surface with the classic canvas rules (CanvasRules.h) on a bitmap of its own in
// memory, which a page shows on a <canvas>. Texts are drawn from the cells that the Linux
// canvas draws (WebGlyphs.h), so the pixels are the same as there whatever the browser's
// fonts; shapes and texts have no shades between their colours.
//
// Coordinates are logical pixels. At a device pixel ratio (a dense screen, a zoomed page) the
// bitmap has DeviceEdge(size) device pixels, shapes cover the device pixels under their
// logical ones and texts are drawn from cells of that ratio, as the Linux canvas does on a
// scaled screen. The canvas keeps the drawings that still show, so that at another ratio it
// draws them again.

#include "CanvasRules.h"
#include "CanvasTools.h"
#include "UnicodeString.h"

#include <cstdint>
#include <vector>

class TCanvas
{
public:
    // The bitmap is white and is made on the first drawing, at this size in logical pixels.
    TCanvas(int width, int height, double scale = 1);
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

    double Scale() const { return DeviceScale; }

    int DeviceWidth() const { return int(DeviceEdge(BitmapWidth, DeviceScale)); }

    int DeviceHeight() const { return int(DeviceEdge(BitmapHeight, DeviceScale)); }

    // A new bitmap at this ratio, with what shows drawn on it again; Changed gives its whole
    // area.
    void SetScale(double scale);

    // A device pixel, 0xFFRRGGBB as ColorFromRGB gives it; the bitmap is made if it is not yet.
    TColor Pixel(int x, int y);

    // The device pixels, row after row; empty until the first drawing.
    const std::vector<TColor> &Pixels() const { return Bits; }

    // The RGB value of a colour as drawn. A bitmap is a picture of its own, so its system
    // colours keep the classic scheme (black text); a window's surface follows the page's.
    virtual TColor Resolve(TColor color) const;

protected:
    // Called after each operation with the logical area it changed, already cut to the bitmap.
    virtual void Changed(const PixelArea &area);

private:
    // A drawing with the pen, brush and font it was made with.
    struct Drawing
    {
        enum Shape { Box, Line, Cell } Kind;

        int X1, Y1, X2, Y2;
        UnicodeString Text;
        TPen Pen;
        TBrush Brush;
        TFont Font;
        PixelArea Area;
    };

    void Create();
    void Fill(const PixelArea &area, TColor color);
    void Draw(const Drawing &drawing);
    void Keep(Drawing drawing, bool opaque);

    int BitmapWidth;
    int BitmapHeight;
    double DeviceScale;
    std::vector<TColor> Bits;
    std::vector<Drawing> Shown;
    int PenX = 0;
    int PenY = 0;
};

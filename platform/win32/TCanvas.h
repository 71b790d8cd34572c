#pragma once

// A drawing surface with the classic canvas rules, on GDI: Rectangle stops one pixel short of
// its right and bottom coordinates, LineTo leaves out its end point, TextOut places the
// top-left corner of the text's cell and fills the cell with the brush colour. Everything is
// clipped at the surface's edges; shapes and glyphs are drawn without antialiasing.

#include "CanvasRules.h"
#include "CanvasTools.h"
#include "UnicodeString.h"

#include <cstdint>

struct HDC__;
struct HBITMAP__;
struct HFONT__;

class TCanvas
{
public:
    TCanvas() = default;
    virtual ~TCanvas();
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;

    TBrush Brush;
    TPen Pen;
    TFont Font;

    void Rectangle(int x1, int y1, int x2, int y2);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void TextOut(int x, int y, const UnicodeString &text);

protected:
    // Right and bottom exclusive.
    using Area = PixelArea;

    // The device context to draw on and the surface's size; nothing is drawn without one.
    virtual HDC__ *BeginDraw(int &width, int &height) = 0;
    virtual void EndDraw(HDC__ *dc);
    // Called after each operation with the area it changed, already clipped to the surface.
    virtual void Changed(const Area &area);

private:
    HFONT__ *TextFont();
    void Fill(HDC__ *dc, const Area &bounds, Area area, TColor color);

    int PenX = 0;
    int PenY = 0;
    HFONT__ *FontHandle = nullptr;
    UnicodeString FontName;
    int FontHeight = 0;
};

// A canvas on a 32-bit top-down DIB section of its own, white when it is made.
class TBitmapCanvas : public TCanvas
{
public:
    // The bitmap is made on the first drawing, at this size.
    TBitmapCanvas(int width, int height);
    ~TBitmapCanvas() override;

    // Null until the bitmap is made.
    HDC__ *Handle() const { return MemoryDC; }

    int Width() const { return BitmapWidth; }

    int Height() const { return BitmapHeight; }

    // 0x00RRGGBB; valid once the bitmap is made.
    std::uint32_t Pixel(int x, int y) const;
    // Makes the bitmap now; raises EOutOfMemory when the system gives none.
    void Create();

protected:
    HDC__ *BeginDraw(int &width, int &height) override;

private:
    int BitmapWidth;
    int BitmapHeight;
    HDC__ *MemoryDC = nullptr;
    HBITMAP__ *Bitmap = nullptr;
    void *OldBitmap = nullptr;
    std::uint32_t *Bits = nullptr;
};

#pragma once

// A drawing surface with the classic canvas rules, on GDI: Rectangle stops one pixel short of
// its right and bottom coordinates, LineTo leaves out its end point, TextOut places the
// top-left corner of the text's cell and fills the cell with the brush colour. Everything is
// clipped at the surface's edges; shapes and glyphs are drawn without antialiasing.
//
// Coordinates are logical pixels. On a surface of another DPI than 96 every logical pixel a
// shape covers becomes the device pixels under it (DeviceArea), and a text's cell is the one it
// has at 96 DPI, with its glyphs drawn at the device's resolution in the font scaled by the DPI:
// the same pictures as on a scaled Linux screen.

#include "CanvasRules.h"
#include "CanvasTools.h"
#include "UnicodeString.h"

#include <cstdint>
#include <vector>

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

    // The device context to draw on and the surface's size in device pixels; nothing is drawn
    // without one.
    virtual HDC__ *BeginDraw(int &width, int &height) = 0;
    virtual void EndDraw(HDC__ *dc);
    // The surface's DPI; 96 is one device pixel to a logical one.
    virtual unsigned Dpi() const;
    // Called after each operation with the device pixels it changed, already clipped to the
    // surface.
    virtual void Changed(const Area &area);

    // One operation that drew, with the tools it drew with.
    struct Operation
    {
        enum class Kind { Rectangle, Line, Text } What;

        int X1, Y1, X2, Y2;
        UnicodeString Text;
        TBrush Brush;
        TPen Pen;
        TFont Font;
    };

    virtual void Drew(const Operation &operation);
    // Draws them again with their tools, leaving the current tools and pen place as they are.
    void Replay(const std::vector<Operation> &operations);

private:
    // The font at a DPI, made once for each.
    struct TextFont
    {
        HFONT__ *Handle = nullptr;
        UnicodeString Name;
        int Height = 0;
        unsigned Dpi = 0;
    };

    HFONT__ *FontAt(TextFont &font, unsigned dpi);
    void Fill(HDC__ *dc, const Area &bounds, Area area, TColor color);
    void DrawLine(HDC__ *dc, const Area &bounds, double scale, int x0, int y0, int x1, int y1);

    int PenX = 0;
    int PenY = 0;
    TextFont LogicalFont;
    TextFont DeviceFont;
};

// A canvas on a 32-bit top-down DIB section of its own, white when it is made, with the device
// pixels of its logical size at its DPI.
class TBitmapCanvas : public TCanvas
{
public:
    // The bitmap is made on the first drawing, at this size.
    TBitmapCanvas(int width, int height, unsigned dpi = 96);
    ~TBitmapCanvas() override;

    // Null until the bitmap is made.
    HDC__ *Handle() const { return MemoryDC; }

    // Logical pixels.
    int Width() const { return LogicalWidth; }

    int Height() const { return LogicalHeight; }

    // Device pixels.
    int DeviceWidth() const { return BitmapWidth; }

    int DeviceHeight() const { return BitmapHeight; }

    // 0x00RRGGBB of a device pixel; valid once the bitmap is made.
    std::uint32_t Pixel(int x, int y) const;
    // Makes the bitmap now; raises EOutOfMemory when the system gives none.
    void Create();
    // The bitmap made anew at another DPI with what was drawn on it, drawn again there: all
    // since the surface was last covered whole. Beyond a few thousand operations without that,
    // the old pixels are enlarged instead.
    void Rescale(unsigned dpi);

protected:
    HDC__ *BeginDraw(int &width, int &height) override;

    unsigned Dpi() const override { return BitmapDpi; }

    void Drew(const Operation &operation) override;

private:
    int LogicalWidth;
    int LogicalHeight;
    unsigned BitmapDpi;
    int BitmapWidth;
    int BitmapHeight;
    HDC__ *MemoryDC = nullptr;
    HBITMAP__ *Bitmap = nullptr;
    void *OldBitmap = nullptr;
    std::uint32_t *Bits = nullptr;
    std::vector<Operation> Drawn;
    bool DrawnWhole = true;
};

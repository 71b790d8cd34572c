// The shared tests' bitmap where the platform's canvas holds a bitmap of its own (the browser's
// canvas in memory, Windows' on a DIB section): the platform's tests name it as BitmapCanvas in
// their TestBitmapCanvas.h, with PixelColor, which reads a pixel as a colour.

#include "TestBitmap.h"
#include "TestBitmapCanvas.h"

struct TestBitmap::Surface
{
    Surface(int width, int height)
        : Bitmap(width, height)
    { }

    BitmapCanvas Bitmap;
};

TestBitmap::TestBitmap(int width, int height, TColor fill)
    : Data(std::make_unique<Surface>(width, height))
{
    TCanvas &canvas = Data->Bitmap;
    const TPen pen = canvas.Pen;
    const TBrush brush = canvas.Brush;
    canvas.Pen.Color = fill;
    canvas.Brush.Color = fill;
    canvas.Rectangle(0, 0, width, height);
    canvas.Pen = pen;
    canvas.Brush = brush;
}

TestBitmap::~TestBitmap() = default;

TCanvas &TestBitmap::Canvas()
{
    return Data->Bitmap;
}

int TestBitmap::Width() const
{
    return Data->Bitmap.Width();
}

int TestBitmap::Height() const
{
    return Data->Bitmap.Height();
}

TColor TestBitmap::Pixel(int x, int y) const
{
    return PixelColor(Data->Bitmap, x, y);
}

// The shared tests' bitmap in the browser: a canvas with a bitmap of its own in memory.

#include "TestBitmap.h"

struct TestBitmap::Surface
{
    Surface(int width, int height)
        : Bitmap(width, height)
    { }

    TCanvas Bitmap;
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
    return Data->Bitmap.Pixel(x, y);
}

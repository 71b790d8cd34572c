/*
 * Backs the bitmap with a QImage that the canvas is built on and pixels are read from.
 */
#include "TestBitmap.h"

#include <QImage>

struct TestBitmap::Surface
{
    Surface(int width, int height)
        : Image(width, height, QImage::Format_RGB32)
    { }

    QImage Image;
    // Declared after Image so that the image is built before the canvas takes its address.
    TCanvas Canvas { &Image };
};

TestBitmap::TestBitmap(int width, int height, TColor fill)
    : Data(std::make_unique<Surface>(width, height))
{
    // A new QImage's pixels are uninitialised until filled.
    Data->Image.fill(fill);
}

TestBitmap::~TestBitmap() = default;

TCanvas &TestBitmap::Canvas()
{
    return Data->Canvas;
}

int TestBitmap::Width() const
{
    return Data->Image.width();
}

int TestBitmap::Height() const
{
    return Data->Image.height();
}

TColor TestBitmap::Pixel(int x, int y) const
{
    return Data->Image.pixel(x, y);
}

#pragma once

// A bitmap of a test's own with a canvas on it, on either platform: the shared tests draw
// through the canvas and read the pixels back as colours.

#include "TCanvas.h"
#include "TColor.h"

#include <memory>

class TestBitmap
{
public:
    TestBitmap(int width, int height, TColor fill);
    ~TestBitmap();
    TestBitmap(const TestBitmap &) = delete;
    TestBitmap &operator=(const TestBitmap &) = delete;

    TCanvas &Canvas();
    int Width() const;
    int Height() const;
    // The RGB colour of a pixel, as ColorFromRGB gives it.
    TColor Pixel(int x, int y) const;

private:
    struct Surface;
    std::unique_ptr<Surface> Data;
};

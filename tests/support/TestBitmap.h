#pragma once

// A bitmap of a test's own with a canvas on it, on either platform: the shared tests draw
// through the canvas and read the pixels back as colours.

#include "TCanvas.h"
#include "TColor.h"

#include <algorithm>
#include <climits>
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

// A rectangle of pixels: left, top, right, bottom (exclusive).
struct Bounds
{
    int Left = INT_MAX, Top = INT_MAX, Right = 0, Bottom = 0;
};

// The smallest rectangle of pixels other than the background, and of the colour only if one
// is given (a system colour, which no pixel has, gives none).
inline Bounds Drawn(const TestBitmap &bitmap, TColor background, TColor only = 0)
{
    Bounds b;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            const TColor pixel = bitmap.Pixel(x, y);
            if (pixel == background || (only != 0 && pixel != only))
                continue;
            b.Left = std::min(b.Left, x);
            b.Top = std::min(b.Top, y);
            b.Right = std::max(b.Right, x + 1);
            b.Bottom = std::max(b.Bottom, y + 1);
        }
    return b;
}

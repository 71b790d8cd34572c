#pragma once

// The shared tests' bitmap on Windows: a canvas on a DIB section of its own, whose pixels have no
// alpha; as colours they are opaque.

#include "TCanvas.h"

using BitmapCanvas = TBitmapCanvas;

inline TColor PixelColor(BitmapCanvas &canvas, int x, int y)
{
    return 0xFF000000u | canvas.Pixel(x, y);
}

#pragma once

// The shared tests' bitmap in the browser: a canvas with its bitmap in memory, in colours.

#include "TCanvas.h"

using BitmapCanvas = TCanvas;

inline TColor PixelColor(BitmapCanvas &canvas, int x, int y)
{
    return canvas.Pixel(x, y);
}

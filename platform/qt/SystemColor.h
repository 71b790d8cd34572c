#pragma once

// The value of a colour on Linux: an RGB colour is itself, a system colour takes its role's
// colour from the palette (the window's background and text), or without a palette that of
// the classic light scheme: light grey (240, 240, 240) and black.

#include "TColor.h"

#include <QRgb>

class QPalette;

QRgb ColorToRGB(TColor color, const QPalette *palette = nullptr);

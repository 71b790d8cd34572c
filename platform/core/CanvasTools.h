#pragma once

// The drawing tools of a canvas, as the program sets them: a solid brush, a pen one pixel wide
// and a font by face name and pixel height.

#include "TColor.h"
#include "UnicodeString.h"

struct TBrush
{
    TColor Color = clWhite;
};

// Always one pixel wide and solid.
struct TPen
{
    TColor Color = clBlack;
};

// The default is the dialog font: "Tahoma", 11 pixels high (8 points at 96 pixels per inch).
struct TFont
{
    UnicodeString Name = u"Tahoma";
    int Height = -11; // negative: the character height in pixels, without internal leading
    TColor Color = clWindowText;
};

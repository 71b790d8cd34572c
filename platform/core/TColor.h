#pragma once

// Colours as the program names them: an opaque RGB value, or a system colour, which names a
// role of the desktop's colour scheme and takes its value only when it is drawn (ColorToRGB).

#include <QRgb>

class QPalette;

using TColor = QRgb;

inline constexpr TColor clBlack = qRgb(0, 0, 0);
inline constexpr TColor clRed = qRgb(255, 0, 0);
inline constexpr TColor clWhite = qRgb(255, 255, 255);

// System colours have no alpha, which every RGB colour here has; the low byte says which.
// clBtnFace is the window's background, clWindowText the text on it.
inline constexpr TColor clBtnFace = 0x0000000F;
inline constexpr TColor clWindowText = 0x00000008;

// The opaque RGB value of a colour. A system colour takes the colour of its role in the
// palette (the window's background and text), or without a palette that of the classic light
// scheme: light grey (240, 240, 240) and black.
QRgb ColorToRGB(TColor color, const QPalette *palette = nullptr);

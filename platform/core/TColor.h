#pragma once

// Colours as the program names them, always opaque. The two system colours are fixed here:
// light grey for button faces and the window's background, black for window text.

#include <QRgb>

using TColor = QRgb;

inline constexpr TColor clBlack = qRgb(0, 0, 0);
inline constexpr TColor clRed = qRgb(255, 0, 0);
inline constexpr TColor clWhite = qRgb(255, 255, 255);
inline constexpr TColor clBtnFace = qRgb(240, 240, 240);
inline constexpr TColor clWindowText = qRgb(0, 0, 0);

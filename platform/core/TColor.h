#pragma once

// Colours as the program names them: an opaque RGB value, or a system colour, which names a
// role of the desktop's colour scheme and takes its value only when it is drawn.

#include <cstdint>

// 0xFFRRGGBB for an RGB colour; a system colour has no alpha and says in its low byte which
// role it stands for.
using TColor = std::uint32_t;

constexpr TColor ColorFromRGB(int red, int green, int blue)
{
    return 0xFF000000u | std::uint32_t(red & 0xFF) << 16 | std::uint32_t(green & 0xFF) << 8
        | std::uint32_t(blue & 0xFF);
}

constexpr bool IsSystemColor(TColor color)
{
    return (color >> 24) == 0;
}

inline constexpr TColor clBlack = ColorFromRGB(0, 0, 0);
inline constexpr TColor clRed = ColorFromRGB(255, 0, 0);
inline constexpr TColor clWhite = ColorFromRGB(255, 255, 255);

// clBtnFace is the window's background, clWindowText the text on it.
inline constexpr TColor clBtnFace = 0x0000000F;
inline constexpr TColor clWindowText = 0x00000008;

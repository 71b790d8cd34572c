/*
 * Packs an opaque colour as 0xAARRGGBB, so red is 0xFFFF0000; the two system colours are small
 * numbers whose top byte is zero.
 */
#pragma once
#include <cstdint>
using TColor = std::uint32_t;

constexpr TColor ColorFromRGB(int r, int g, int b)
{
    return 0xFF000000u | (TColor(r & 0xFF) << 16) | (TColor(g & 0xFF) << 8) | TColor(b & 0xFF);
}

inline constexpr TColor clBlack = ColorFromRGB(0, 0, 0);
inline constexpr TColor clRed = ColorFromRGB(255, 0, 0);
inline constexpr TColor clWhite = ColorFromRGB(255, 255, 255);
inline constexpr TColor clBtnFace = 0x0F;
inline constexpr TColor clWindowText = 0x08;

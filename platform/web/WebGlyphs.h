#pragma once

// The text cells of the canvas's fonts as the Linux canvas draws them, written at build time
// by web_tables at several device pixel ratios: a page draws the same pixels whatever fonts
// its browser has, at the resolution of its screen.

#include <cstddef>

struct WebGlyph
{
    const char16_t *Font;
    const char16_t *Text;
    // The device pixel ratio that the cell was drawn at.
    double Scale;
    // The cell in logical pixels: the text's advance and the font's height.
    int Width;
    int Height;
    // The cell's picture in device pixels.
    int DeviceWidth;
    int DeviceHeight;
    // The ink, one bit a device pixel, row after row, the lowest bit first.
    const char *Bits;
};

extern const WebGlyph WebGlyphs[];
extern const std::size_t WebGlyphCount;

#pragma once

// The text cells of the canvas's fonts as the Linux canvas draws them, written at build time
// by web_tables: a page draws the same pixels whatever fonts its browser has.

#include <cstddef>

struct WebGlyph
{
    const char16_t *Font;
    const char16_t *Text;
    int Width;
    int Height;
    // The ink, one bit a pixel, row after row, the lowest bit first.
    const char *Bits;
};

extern const WebGlyph WebGlyphs[];
extern const std::size_t WebGlyphCount;

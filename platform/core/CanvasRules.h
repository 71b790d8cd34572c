#pragma once

// The pixel rules of the classic canvas, the same on every platform: which pixels Rectangle,
// LineTo and TextOut cover. A platform only fills areas and draws glyphs in a cell.

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

// Pixels with exclusive right and bottom edges, in 64 bits so that corners far outside the
// surface cannot overflow.
struct PixelArea
{
    long long Left = 0, Top = 0, Right = 0, Bottom = 0;

    bool Empty() const { return Left >= Right || Top >= Bottom; }

    // Cut to a surface of width × height pixels.
    PixelArea Clipped(long long width, long long height) const
    {
        return { std::max(Left, 0LL), std::max(Top, 0LL), std::min(Right, width), std::min(Bottom, height) };
    }
};

// On a surface with more device pixels than logical ones (a screen scaled by 1.5 or 2, a zoomed
// page), a logical edge e lies at the device edge e × scale rounded half up, so every logical
// pixel a shape covers becomes exactly the device pixels under it: at 1.5 the even logical
// rows and columns take two device pixels and the odd ones one.
inline long long DeviceEdge(long long edge, double scale)
{
    if (scale == 1)
        return edge;
    return (long long)std::floor(double(edge) * scale + 0.5);
}

inline PixelArea DeviceArea(const PixelArea &logical, double scale)
{
    return { DeviceEdge(logical.Left, scale), DeviceEdge(logical.Top, scale),
        DeviceEdge(logical.Right, scale), DeviceEdge(logical.Bottom, scale) };
}

// Rectangle with either corner first: the outline in the pen colour and the inside in the
// brush colour, stopping one pixel short of the greater coordinates. With zero width or
// height it draws nothing (Whole is empty).
struct RectangleParts
{
    PixelArea Whole;
    PixelArea Outline[4];
    PixelArea Inside;
};

inline RectangleParts RectangleOf(int x1, int y1, int x2, int y2)
{
    const long long left = std::min(x1, x2);
    const long long right = std::max(x1, x2);
    const long long top = std::min(y1, y2);
    const long long bottom = std::max(y1, y2);
    RectangleParts parts;
    parts.Whole = { left, top, right, bottom };
    if (parts.Whole.Empty())
        return parts;
    parts.Outline[0] = { left, top, right, top + 1 };
    parts.Outline[1] = { left, bottom - 1, right, bottom };
    parts.Outline[2] = { left, top + 1, left + 1, bottom - 1 };
    parts.Outline[3] = { right - 1, top + 1, right, bottom - 1 };
    parts.Inside = { left + 1, top + 1, right - 1, bottom - 1 };
    return parts;
}

// What LineTo from (x0, y0) to (x1, y1) may change: the box of both ends, the end included.
// Empty when the ends are the same point, which draws nothing.
inline PixelArea LineBounds(int x0, int y0, int x1, int y1)
{
    if (x0 == x1 && y0 == y1)
        return {};
    return { std::min(x0, x1), std::min(y0, y1), std::max<long long>(x0, x1) + 1,
        std::max<long long>(y0, y1) + 1 };
}

// The line's pixels without its end point, cut to width × height, as runs within rows: each
// pixel's place along the longer axis, the other coordinate rounded half towards the start.
// For a surface that has no such line of its own.
void ForEachLineRun(int x0, int y0, int x1, int y1, long long width, long long height,
    const std::function<void(const PixelArea &)> &fill);

// TextOut's cell: its top-left corner at the point, the text's advance wide and the font's
// height high, filled opaque with the brush colour behind the glyphs.
inline PixelArea TextCellArea(int x, int y, long long advance, long long height)
{
    return { x, y, (long long)x + advance, (long long)y + height };
}

// Where TextOut leaves the pen: at the cell's right edge, on the same row.
inline int PenAfterText(int x, long long advance)
{
    return int(std::clamp<long long>((long long)x + advance, INT_MIN, INT_MAX));
}

#include "CanvasRules.h"

#include <algorithm>
#include <cstdlib>

void ForEachLineRun(int x0, int y0, int x1, int y1, long long width, long long height,
    const std::function<void(const PixelArea &)> &fill)
{
    const bool steep = std::llabs((long long)y1 - y0) > std::llabs((long long)x1 - x0);
    // Along the major axis a, the minor axis b; a step of one along a each pixel.
    const long long a0 = steep ? y0 : x0;
    const long long b0 = steep ? x0 : y0;
    const long long da = steep ? (long long)y1 - y0 : (long long)x1 - x0;
    const long long db = steep ? (long long)x1 - x0 : (long long)y1 - y0;
    const long long steps = std::llabs(da);
    if (steps == 0)
        return;
    const long long sa = da > 0 ? 1 : -1;
    const long long sb = db >= 0 ? 1 : -1;
    const long long extentA = steep ? height : width;
    const long long extentB = steep ? width : height;
    // Only the steps whose major coordinate lies on the surface are visited.
    long long first = sa > 0 ? -a0 : a0 - (extentA - 1);
    long long last = sa > 0 ? extentA - 1 - a0 : a0;
    first = std::max(first, 0LL);
    last = std::min(last, steps - 1);
    // i * |db| can exceed 64 bits when both ends lie far outside.
    __extension__ using Wide = __int128;
    const Wide rise = std::llabs(db);
    PixelArea run;
    const auto flush = [&]() {
        if (!run.Empty())
            fill(run);
        run = {};
    };
    for (long long i = first; i <= last; ++i) {
        // The minor offset rounded to the nearest, a tie towards the start.
        const Wide offset = (2 * Wide(i) * rise + steps - 1) / (2 * Wide(steps));
        const Wide b = Wide(b0) + Wide(sb) * offset;
        if (b < 0 || b >= extentB)
            continue;
        const long long a = a0 + sa * i;
        const long long x = steep ? (long long)b : a;
        const long long y = steep ? a : (long long)b;
        if (!steep && !run.Empty() && y == run.Top && (x == run.Right || x + 1 == run.Left)) {
            run.Left = std::min(run.Left, x);
            run.Right = std::max(run.Right, x + 1);
            continue;
        }
        flush();
        run = { x, y, x + 1, y + 1 };
    }
    flush();
}

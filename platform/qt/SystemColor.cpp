#include "SystemColor.h"

#include <QPalette>

namespace {

constexpr QRgb ClassicBtnFace = qRgb(240, 240, 240);
constexpr QRgb ClassicWindowText = qRgb(0, 0, 0);

// Qt's own light palette, which it takes where the desktop gives none, has a window grey one
// step darker than the classic one; it stands for the classic scheme, so that the window
// looks as it always has unless the user chose colours.
constexpr QRgb QtStockWindow = qRgb(239, 239, 239);

} // namespace

QRgb ColorToRGB(TColor color, const QPalette *palette)
{
    if (qAlpha(color) != 0)
        return color;
    if (color == clBtnFace) {
        const QRgb window = palette ? palette->color(QPalette::Window).rgb() : ClassicBtnFace;
        return window == QtStockWindow ? ClassicBtnFace : window;
    }
    Q_ASSERT(color == clWindowText);
    return palette ? palette->color(QPalette::WindowText).rgb() : ClassicWindowText;
}

#pragma once

// A drawing surface with the classic canvas rules, on a QImage: Rectangle stops one pixel
// short of its right and bottom coordinates, LineTo leaves out its end point, TextOut places
// the top-left corner of the text's cell and fills the cell with the brush colour. Everything
// is clipped at the image's edges; shapes and text are drawn without antialiasing.
//
// Coordinates are logical pixels. On an image with a device pixel ratio (a screen scaled by
// 2, say) every logical pixel that a shape covers becomes exactly the device pixels under it,
// and texts are drawn at the device's resolution, by the rule of DeviceEdge.

#include "CanvasRules.h"
#include "CanvasTools.h"
#include "SystemColor.h"
#include "UnicodeString.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QString>

class TCanvas
{
public:
    explicit TCanvas(QImage *image = nullptr);
    virtual ~TCanvas() = default;

    TBrush Brush;
    TPen Pen;
    TFont Font;

    void Rectangle(int x1, int y1, int x2, int y2);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void TextOut(int x, int y, const UnicodeString &text);

    QPoint PenPos() const { return Position; }

protected:
    // The image drawn on; a subclass may create it on first use. On a null image nothing is drawn.
    virtual QImage &Surface();
    // Called after each operation with the area it changed, already clipped to the surface.
    virtual void Changed(const QRect &area);

    // The RGB value of a colour as drawn. A bitmap is a picture of its own, so its system
    // colours keep the classic scheme (black text); a window's surface follows its palette.
    virtual QRgb Resolve(TColor color) const { return ColorToRGB(color); }

private:
    // A text drawn once on the brush colour in the font colour, copied wherever it is drawn again.
    struct TextCell
    {
        QImage Image; // at the device's resolution
        int Width = 0; // logical
        int Height = 0;
        QRgb Background = clWhite;
        QRgb Foreground = clBlack;
    };

    const TextCell &Cell(const QString &text, qreal scale);
    // The image's bounds in logical pixels, and a fill given in them.
    static QRect LogicalRect(const QImage &image);
    static void FillLogical(QImage &image, const PixelArea &area, QRgb color);

    QImage *Image;
    QPoint Position;

    // The cells of one font; emptied when Font's name or height change.
    QFont CellFont;
    UnicodeString CellFontName;
    int CellFontHeight = 0;
    qreal CellScale = 1;
    QHash<QString, TextCell> Cells;
};

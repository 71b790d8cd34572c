#include "TCanvas.h"

#include "Exceptions.h"
#include "FontFace.h"
#include "QtString.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegion>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// An area cut to the bounds of an image, which start at 0, 0.
QRect Clipped(const QRect &bounds, const PixelArea &area)
{
    const PixelArea cut = area.Clipped(qint64(bounds.right()) + 1, qint64(bounds.bottom()) + 1);
    if (cut.Empty())
        return {};
    return QRect(QPoint(int(cut.Left), int(cut.Top)), QPoint(int(cut.Right - 1), int(cut.Bottom - 1)));
}

// An opaque colour has the same pixel value in these formats, so filling and copying are plain
// stores there. Starting a QPainter for each rectangle and text would cost several times more.
bool IsPlain32Bit(const QImage &image)
{
    const QImage::Format format = image.format();
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
        || format == QImage::Format_ARGB32_Premultiplied;
}

// The pixels of area's rows, for one detach of the image rather than one per row.
class Rows
{
public:
    Rows(QImage &image, const QRect &area)
        : Bits(image.bits() + area.top() * image.bytesPerLine())
        , Stride(image.bytesPerLine())
        , Left(area.left())
    { }

    QRgb *operator[](int row) const
    {
        return static_cast<QRgb *>(static_cast<void *>(Bits + row * Stride)) + Left;
    }

private:
    uchar *Bits;
    qsizetype Stride;
    int Left;
};

// Areas below are in device pixels, which a painter on an image with a pixel ratio is not.
void InDevicePixels(QPainter &painter, const QImage &image)
{
    painter.scale(1 / image.devicePixelRatio(), 1 / image.devicePixelRatio());
}

void Fill(QImage &image, const QRect &area, QRgb color)
{
    if (area.isEmpty())
        return;
    if (!IsPlain32Bit(image)) {
        QPainter painter(&image);
        InDevicePixels(painter, image);
        painter.fillRect(area, QColor::fromRgb(color));
        return;
    }
    // The first row is filled pixel by pixel; copying it to the others is several times faster.
    const Rows rows(image, area);
    std::fill_n(rows[0], area.width(), color);
    for (int y = 1; y < area.height(); ++y)
        std::copy_n(rows[0], area.width(), rows[y]);
}

// Copies the part of source, placed with its top-left corner at origin, that covers area.
void Copy(QImage &image, const QRect &area, const QImage &source, QPoint origin)
{
    const QRect from = area.translated(-origin);
    if (!IsPlain32Bit(image)) {
        QPainter painter(&image);
        InDevicePixels(painter, image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // Target and source both in device pixels, whatever the source's pixel ratio.
        painter.drawImage(QRectF(area), source, QRectF(from));
        return;
    }
    const Rows rows(image, area);
    for (int y = 0; y < area.height(); ++y) {
        const auto *line
            = static_cast<const QRgb *>(static_cast<const void *>(source.constScanLine(from.top() + y)));
        std::copy_n(line + from.left(), area.width(), rows[y]);
    }
}

// A cache that grows past this holds texts drawn once; starting afresh is cheaper than
// tracking their use.
constexpr qsizetype MaxCachedCells = 256;

} // namespace

TCanvas::TCanvas(QImage *image)
    : Image(image)
{ }

QImage &TCanvas::Surface()
{
    Q_ASSERT(Image);
    return *Image;
}

void TCanvas::Changed(const QRect &)
{ }

// The outline and the inside are filled as separate rectangles: a stroked QPainter::drawRect
// would reach one pixel beyond the right and bottom edges.
void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    QImage &image = Surface();
    const RectangleParts parts = RectangleOf(x1, y1, x2, y2);
    const QRect area = Clipped(LogicalRect(image), parts.Whole);
    if (area.isEmpty())
        return;

    const QRgb pen = Resolve(Pen.Color);
    for (const PixelArea &side : parts.Outline)
        FillLogical(image, side, pen);
    FillLogical(image, parts.Inside, Resolve(Brush.Color));
    Changed(area);
}

void TCanvas::MoveTo(int x, int y)
{
    Position = QPoint(x, y);
}

// QPainter's one-pixel line paints both end points (with a square cap) and chooses the same
// pixels in either direction; clipping out the end pixel gives the classic line. It is drawn
// on a mask of its area, so that each of its pixels becomes the device pixels it covers.
void TCanvas::LineTo(int x, int y)
{
    QImage &image = Surface();
    const QPoint start = Position;
    const QPoint end(x, y);
    Position = end;
    const QRect area = Clipped(LogicalRect(image), LineBounds(start.x(), start.y(), x, y));
    if (area.isEmpty())
        return;

    QImage mask(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (mask.isNull())
        throw EOutOfMemory();
    mask.fill(Qt::transparent);
    QPainter painter(&mask);
    QPen pen(Qt::black, 1);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.translate(-area.topLeft());
    painter.setClipRegion(QRegion(area).subtracted(QRegion(end.x(), end.y(), 1, 1)));
    painter.drawLine(start, end);
    painter.end();

    // Each run of the line's pixels in a row is filled at once.
    const QRgb color = Resolve(Pen.Color);
    for (int row = 0; row < mask.height(); ++row) {
        const auto *pixels = static_cast<const QRgb *>(static_cast<const void *>(mask.constScanLine(row)));
        for (int column = 0; column < mask.width();) {
            if (qAlpha(pixels[column]) == 0) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < mask.width() && qAlpha(pixels[column]) != 0)
                ++column;
            const qint64 y0 = area.top() + row;
            FillLogical(image, { area.left() + first, y0, area.left() + column, y0 + 1 }, color);
        }
    }
    Changed(area);
}

void TCanvas::TextOut(int x, int y, const UnicodeString &units)
{
    const QString text = ToQString(units);
    QImage &image = Surface();
    const qreal scale = image.devicePixelRatio();
    const TextCell &cell = Cell(text, scale);
    Position = QPoint(PenAfterText(x, cell.Width), y);
    const PixelArea logical = TextCellArea(x, y, cell.Width, cell.Height);
    const QRect area = Clipped(LogicalRect(image), logical);
    if (area.isEmpty())
        return;
    const PixelArea device = DeviceArea(logical, scale);
    const QRect target = Clipped(image.rect(), device);
    if (!target.isEmpty())
        Copy(image, target, cell.Image, QPoint(int(device.Left), int(device.Top)));
    Changed(area);
}

QRect TCanvas::LogicalRect(const QImage &image)
{
    const QSizeF size = image.deviceIndependentSize();
    return QRect(0, 0, qCeil(size.width()), qCeil(size.height()));
}

void TCanvas::FillLogical(QImage &image, const PixelArea &area, QRgb color)
{
    const qreal scale = image.devicePixelRatio();
    Fill(image, Clipped(image.rect(), DeviceArea(area, scale)), color);
}

// Glyphs are drawn without antialiasing, so a cell holds only the brush and the font colour,
// the same on every platform whatever its gamma or subpixel settings. They are clipped to the
// cell, so drawing a cell again replaces all of the old one.
const TCanvas::TextCell &TCanvas::Cell(const QString &text, qreal scale)
{
    if (Font.Name != CellFontName || Font.Height != CellFontHeight || scale != CellScale) {
        Q_ASSERT(Font.Height < 0);
        CellFont = FontFace(ToQString(Font.Name), -Font.Height);
        CellFont.setStyleStrategy(QFont::NoAntialias);
        CellFontName = Font.Name;
        CellFontHeight = Font.Height;
        CellScale = scale;
        Cells.clear();
    } else if (Cells.size() >= MaxCachedCells && !Cells.contains(text)) {
        Cells.clear();
    }

    const QRgb background = Resolve(Brush.Color);
    const QRgb foreground = Resolve(Font.Color);
    TextCell &cell = Cells[text];
    if (cell.Image.isNull() || cell.Background != background || cell.Foreground != foreground) {
        const QFontMetrics metrics(CellFont);
        cell.Width = metrics.horizontalAdvance(text);
        cell.Height = metrics.height();
        // At the device's resolution: the glyphs are drawn afresh at the larger size, not
        // scaled up.
        cell.Image = QImage(qCeil(cell.Width * scale), qCeil(cell.Height * scale), QImage::Format_RGB32);
        cell.Background = background;
        cell.Foreground = foreground;
        // Only a text with no extent has no picture; any other ran out of memory.
        if (cell.Image.isNull() && cell.Width > 0 && cell.Height > 0) {
            Cells.remove(text);
            throw EOutOfMemory();
        }
        if (!cell.Image.isNull()) {
            cell.Image.setDevicePixelRatio(scale);
            cell.Image.fill(background);
            QPainter painter(&cell.Image);
            painter.setFont(CellFont);
            painter.setPen(QColor::fromRgb(foreground));
            // Unlike TextOut, QPainter::drawText takes the baseline.
            painter.drawText(0, metrics.ascent(), text);
        }
    }
    return cell;
}

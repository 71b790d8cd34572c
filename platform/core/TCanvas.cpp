#include "TCanvas.h"

#include "FontFace.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <limits>

namespace {

// A rectangle with exclusive right and bottom edges, in 64 bits so that corners far outside
// the image cannot overflow, cut to the image's bounds.
QRect Clipped(const QRect &bounds, qint64 left, qint64 top, qint64 right, qint64 bottom)
{
    left = std::max<qint64>(left, bounds.left());
    top = std::max<qint64>(top, bounds.top());
    right = std::min<qint64>(right, qint64(bounds.right()) + 1);
    bottom = std::min<qint64>(bottom, qint64(bounds.bottom()) + 1);
    if (left >= right || top >= bottom)
        return {};
    return QRect(QPoint(int(left), int(top)), QPoint(int(right - 1), int(bottom - 1)));
}

int ClampToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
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

void Fill(QImage &image, const QRect &area, QRgb color)
{
    if (area.isEmpty())
        return;
    if (!IsPlain32Bit(image)) {
        QPainter(&image).fillRect(area, QColor::fromRgb(color));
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
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(area.topLeft(), source, from);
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
    const qint64 left = std::min(x1, x2);
    const qint64 right = std::max(x1, x2);
    const qint64 top = std::min(y1, y2);
    const qint64 bottom = std::max(y1, y2);
    const QRect bounds = image.rect();
    const QRect area = Clipped(bounds, left, top, right, bottom);
    if (area.isEmpty())
        return;

    const QRgb pen = Resolve(Pen.Color);
    Fill(image, Clipped(bounds, left, top, right, top + 1), pen);
    Fill(image, Clipped(bounds, left, bottom - 1, right, bottom), pen);
    Fill(image, Clipped(bounds, left, top + 1, left + 1, bottom - 1), pen);
    Fill(image, Clipped(bounds, right - 1, top + 1, right, bottom - 1), pen);
    Fill(image, Clipped(bounds, left + 1, top + 1, right - 1, bottom - 1), Resolve(Brush.Color));
    Changed(area);
}

void TCanvas::MoveTo(int x, int y)
{
    Position = QPoint(x, y);
}

// QPainter's one-pixel line paints both end points (with a square cap) and chooses the same
// pixels in either direction; clipping out the end pixel gives the classic line.
void TCanvas::LineTo(int x, int y)
{
    QImage &image = Surface();
    const QPoint start = Position;
    const QPoint end(x, y);
    Position = end;
    const QRect area = Clipped(image.rect(), std::min(start.x(), end.x()), std::min(start.y(), end.y()),
        qint64(std::max(start.x(), end.x())) + 1, qint64(std::max(start.y(), end.y())) + 1);
    if (area.isEmpty() || start == end)
        return;

    QPainter painter(&image);
    QPen pen(QColor::fromRgb(Resolve(Pen.Color)), 1);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.setClipRegion(QRegion(area).subtracted(QRegion(end.x(), end.y(), 1, 1)));
    painter.drawLine(start, end);
    painter.end();
    Changed(area);
}

void TCanvas::TextOut(int x, int y, const QString &text)
{
    QImage &image = Surface();
    const TextCell &cell = Cell(text);
    Position = QPoint(ClampToInt(qint64(x) + cell.Width), y);
    const QRect area
        = Clipped(image.rect(), x, y, qint64(x) + cell.Image.width(), qint64(y) + cell.Image.height());
    if (area.isEmpty())
        return;
    Copy(image, area, cell.Image, QPoint(x, y));
    Changed(area);
}

// Glyphs are drawn without antialiasing, so a cell holds only the brush and the font colour,
// the same on every platform whatever its gamma or subpixel settings. They are clipped to the
// cell, so drawing a cell again replaces all of the old one.
const TCanvas::TextCell &TCanvas::Cell(const QString &text)
{
    if (Font.Name != CellFontName || Font.Height != CellFontHeight) {
        Q_ASSERT(Font.Height < 0);
        CellFont = FontFace(Font.Name, -Font.Height);
        CellFont.setStyleStrategy(QFont::NoAntialias);
        CellFontName = Font.Name;
        CellFontHeight = Font.Height;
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
        cell.Image = QImage(cell.Width, metrics.height(), QImage::Format_RGB32);
        cell.Background = background;
        cell.Foreground = foreground;
        if (!cell.Image.isNull()) {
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

#include "TCanvas.h"
#include "TestSupport.h"

#include <QFontMetrics>
#include <QTest>

#include <climits>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QRgb Blue = qRgb(0, 0, 255);

// A canvas that records the areas it reports as changed.
class RecordingCanvas : public TCanvas
{
public:
    using TCanvas::TCanvas;
    QList<QRect> ChangedAreas;

protected:
    void Changed(const QRect &area) override { ChangedAreas.append(area); }
};

QImage WhiteImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(clWhite);
    return image;
}

// The smallest rectangle holding every pixel that differs from the background.
QRect Drawn(const QImage &image, QRgb background)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace

class TestCanvas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void RectangleReportsChangedArea_data();
    void RectangleReportsChangedArea();
    void LineToMovesThePen();
    void TextOutReportsItsCell_data();
    void TextOutReportsItsCell();
    void TextOutClippedMovesThePen();
    void TextOutFollowsFontChanges();
    void NullImageDrawsNothing();
    void SameOnEveryFormat_data();
    void SameOnEveryFormat();
};

// The pixels that a rectangle, a line and a text leave are the shared rules'
// (tests/core/test_rules.cpp); here what only Qt's canvas has: the areas it reports as changed,
// for the widget to repaint, and the pen's position.
void TestCanvas::RectangleReportsChangedArea_data()
{
    QTest::addColumn<QRect>("corners"); // x1, y1 as the top-left, x2, y2 as the bottom-right point
    QTest::addColumn<QRect>("changed"); // null when nothing is drawn

    QTest::newRow("top-left corner first") << QRect(QPoint(1, 1), QPoint(5, 4)) << QRect(1, 1, 4, 3);
    QTest::newRow("bottom-right corner first") << QRect(QPoint(5, 4), QPoint(1, 1)) << QRect(1, 1, 4, 3);
    QTest::newRow("bottom-left corner first") << QRect(QPoint(1, 4), QPoint(5, 1)) << QRect(1, 1, 4, 3);
    QTest::newRow("zero width") << QRect(QPoint(3, 1), QPoint(3, 4)) << QRect();
    QTest::newRow("zero height") << QRect(QPoint(1, 2), QPoint(5, 2)) << QRect();
    QTest::newRow("one pixel wide") << QRect(QPoint(2, 1), QPoint(3, 4)) << QRect(2, 1, 1, 3);
    QTest::newRow("two pixels square") << QRect(QPoint(1, 1), QPoint(3, 3)) << QRect(1, 1, 2, 2);
    QTest::newRow("whole image") << QRect(QPoint(0, 0), QPoint(7, 5)) << QRect(0, 0, 7, 5);
    QTest::newRow("cut at the top and left edges")
        << QRect(QPoint(-2, -2), QPoint(3, 3)) << QRect(0, 0, 3, 3);
    QTest::newRow("cut at the bottom and right edges")
        << QRect(QPoint(4, 2), QPoint(9, 8)) << QRect(4, 2, 3, 3);
    QTest::newRow("corners far outside")
        << QRect(QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX, INT_MAX)) << QRect(0, 0, 7, 5);
    QTest::newRow("beside the image") << QRect(QPoint(8, 1), QPoint(12, 4)) << QRect();
}

void TestCanvas::RectangleReportsChangedArea()
{
    QFETCH(QRect, corners);
    QFETCH(QRect, changed);

    QImage image = WhiteImage(7, 5);
    RecordingCanvas canvas(&image);
    canvas.Brush.Color = clRed;
    canvas.Rectangle(corners.left(), corners.top(), corners.right(), corners.bottom());

    QCOMPARE(canvas.ChangedAreas, changed.isNull() ? QList<QRect>() : QList<QRect> { changed });
    QCOMPARE(canvas.PenPos(), QPoint(0, 0));
}

// MoveTo draws nothing; LineTo leaves the pen at its end, also far outside the image.
void TestCanvas::LineToMovesThePen()
{
    const std::pair<QPoint, QPoint> lines[] = {
        { QPoint(1, 1), QPoint(5, 1) },
        { QPoint(4, 4), QPoint(0, 0) },
        { QPoint(3, 3), QPoint(3, 3) },
        { QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX, INT_MAX) },
        { QPoint(0, -3), QPoint(6, -3) },
    };
    for (const auto &[from, to] : lines) {
        QImage image = WhiteImage(7, 5);
        TCanvas canvas(&image);
        canvas.MoveTo(from.x(), from.y());
        QCOMPARE(Picture(image), Picture(WhiteImage(7, 5)));
        canvas.LineTo(to.x(), to.y());
        QCOMPARE(canvas.PenPos(), to);
    }
}

void TestCanvas::TextOutReportsItsCell_data()
{
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QString>("text");

    QTest::newRow("capital letter") << QPoint(2, 3) << u"E"_s;
    QTest::newRow("word") << QPoint(5, 1) << u"sou"_s;
}

// The cell drawn is the one area reported changed, and the pen stands after it.
void TestCanvas::TextOutReportsItsCell()
{
    QFETCH(QPoint, position);
    QFETCH(QString, text);

    QImage image(80, 20, QImage::Format_RGB32);
    image.fill(Blue);
    RecordingCanvas canvas(&image);
    canvas.TextOut(position.x(), position.y(), ToUnicodeString(text));

    const QRect cell = Drawn(image, Blue);
    QCOMPARE(cell.topLeft(), position);
    QCOMPARE(canvas.PenPos(), QPoint(position.x() + cell.width(), position.y()));
    QCOMPARE(canvas.ChangedAreas, QList<QRect> { cell });
}

// A text cut at the edges and one far outside move the pen as if drawn whole.
void TestCanvas::TextOutClippedMovesThePen()
{
    QImage cut(20, 16, QImage::Format_RGB32);
    cut.fill(Blue);
    TCanvas canvas(&cut);
    canvas.TextOut(-3, -4, u"Wa");
    QCOMPARE(canvas.PenPos().y(), -4);

    const QImage before = cut;
    canvas.TextOut(INT_MAX - 2, INT_MIN, u"sam");
    QCOMPARE(canvas.PenPos(), QPoint(INT_MAX, INT_MIN));
    canvas.TextOut(INT_MIN, 0, u"sam");
    canvas.TextOut(0, INT_MAX, u"sam");
    QCOMPARE(cut, before);
}

void TestCanvas::TextOutFollowsFontChanges()
{
    QImage image = WhiteImage(60, 16);
    TCanvas canvas(&image);
    const auto width = [&canvas](const QString &text) {
        canvas.TextOut(0, 0, ToUnicodeString(text));
        return canvas.PenPos().x();
    };

    QVERIFY(width(u"iii"_s) < width(u"WWW"_s));
    canvas.Font.Name = u"Courier New";
    QCOMPARE(width(u"iii"_s), width(u"WWW"_s));

    image.fill(clWhite);
    canvas.Font.Color = clRed;
    canvas.TextOut(0, 0, u"W");
    QVERIFY(Picture(image).join(QString()).contains(u'r'));
    QVERIFY(!Picture(image).join(QString()).contains(u'#'));
}

void TestCanvas::NullImageDrawsNothing()
{
    QImage image;
    RecordingCanvas canvas(&image);
    canvas.Rectangle(0, 0, 10, 10);
    canvas.LineTo(5, 5);
    canvas.TextOut(1, 2, u"sam");
    QVERIFY(canvas.ChangedAreas.isEmpty());
    QVERIFY(canvas.PenPos().x() > 1);
}

void TestCanvas::SameOnEveryFormat_data()
{
    QTest::addColumn<QImage::Format>("format");

    QTest::newRow("RGB32") << QImage::Format_RGB32;
    QTest::newRow("ARGB32 premultiplied") << QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("RGB888") << QImage::Format_RGB888;
}

// Images in 32-bit formats take a faster path than the others; the pixels are the same.
void TestCanvas::SameOnEveryFormat()
{
    QFETCH(QImage::Format, format);

    const auto draw = [](QImage image) {
        image.fill(clWhite);
        TCanvas canvas(&image);
        canvas.Brush.Color = clRed;
        canvas.Rectangle(-1, 2, 12, 9);
        canvas.MoveTo(0, 1);
        canvas.LineTo(30, 1);
        canvas.Font.Color = clWhite;
        canvas.TextOut(8, 4, u"sou");
        return image.convertToFormat(QImage::Format_RGB32);
    };
    const QImage expected = draw(QImage(30, 20, QImage::Format_RGB32));
    QVERIFY(Picture(expected).join(QString()).contains(u'r'));
    QCOMPARE(draw(QImage(30, 20, format)), expected);
}

QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"

#include "DrawHistogram.h"
#include "FontFace.h"
#include "StartSentenceState.h"
#include "TestSupport.h"

#include <QFontMetrics>
#include <QSet>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int Width = 713;
constexpr int Height = 217;
constexpr int TextTop = 197;
constexpr QRgb Blue = qRgb(0, 0, 255);

// As a click on the button draws it: the clearing rectangle first, over an image that is
// blue until then.
void DrawChart(TCanvas &canvas, const TAnalysisState &state)
{
    canvas.Rectangle(0, 0, Width, Height);
    DrawHistogram(state, canvas, Width, Height);
}

QImage Chart(const TAnalysisState &state)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Blue);
    TCanvas canvas(&image);
    DrawChart(canvas, state);
    return image;
}

} // namespace

class TestHistogram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ScaledChartKeepsLogicalPixels_data();
    void ScaledChartKeepsLogicalPixels();
};

void TestHistogram::ScaledChartKeepsLogicalPixels_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::newRow("scale 2") << qreal(2);
    QTest::newRow("scale 1.5") << qreal(1.5);
    QTest::newRow("scale 3") << qreal(3);
}

// The Linux canvas on a screen with a device pixel ratio: every logical pixel of the frame, the columns and
// the baseline covers exactly its device pixels, in the colour that it has at scale 1; the texts are drawn at
// the device's resolution, not as blocks of enlarged pixels.
void TestHistogram::ScaledChartKeepsLogicalPixels()
{
    QFETCH(qreal, scale);
    const QImage logical = Chart(StartSentenceState());
    QImage device(int(DeviceEdge(Width, scale)), int(DeviceEdge(Height, scale)), QImage::Format_RGB32);
    device.setDevicePixelRatio(scale);
    device.fill(Blue);
    TCanvas canvas(&device);
    DrawChart(canvas, StartSentenceState());

    const int textBottom = TextTop + QFontMetrics(FontFace(u"Tahoma"_s, 11)).height();
    bool finerGlyphs = false;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const QSet<QRgb> found = ColoursIn(device, DeviceRect(QRect(x, y, 1, 1), scale));
            const bool inText = y >= TextTop && y < textBottom && x > 0 && x < Width - 1;
            if (!inText) {
                QVERIFY2(
                    found == QSet<QRgb> { logical.pixel(x, y) }, qPrintable(u"at %1, %2"_s.arg(x).arg(y)));
            } else if (found.size() > 1) {
                finerGlyphs = true;
            }
        }
    }
    QVERIFY(finerGlyphs);
}

QTEST_MAIN(TestHistogram)
#include "tst_histogram.moc"

// The main window on a screen scaled by QT_SCALE_FACTOR (2 or 1.5, set by the test's
// environment): the outer size stays 800 x 600 logical pixels, and the chart and the credit
// line are drawn at the device's resolution and shown pixel for pixel.

#include "Credit.h"
#include "TApplication.h"
#include "TForm1.h"
#include "TestSupport.h"

#include <QBackingStore>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What the screen shows of the window's client area, in device pixels: the window's backing
// store. (The offscreen platform's grabWindow cuts a scaled window to its logical size, and
// QWidget::grab renders afresh, which shows the window without the credit line.)
QImage Screen()
{
    QPaintDevice *store = Form1->backingStore()->paintDevice();
    if (store->devType() != QInternal::Image)
        return {};
    return static_cast<QImage *>(store)->convertToFormat(QImage::Format_RGB32);
}

// Whether some block of device pixels under one logical pixel holds more than one colour: the
// area was drawn at the device's resolution, not scaled up.
bool FinerThanLogicalPixels(const QImage &image, const QRect &logical, qreal scale)
{
    for (int y = logical.top(); y <= logical.bottom(); ++y) {
        for (int x = logical.left(); x <= logical.right(); ++x) {
            const QRect block = DeviceRect(QRect(x, y, 1, 1), scale);
            const QRgb first = image.pixel(block.topLeft());
            for (int by = block.top(); by <= block.bottom(); ++by)
                for (int bx = block.left(); bx <= block.right(); ++bx)
                    if (image.pixel(bx, by) != first)
                        return true;
        }
    }
    return false;
}

} // namespace

class TestScaled : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void OuterSizeIsLogical();
    void ChartAtDeviceResolution();
    void CreditAtDeviceResolution();
    void MemoKeepsItsBorder();

private:
    TApplication ApplicationObject;
    qreal Scale = 1;
};

void TestScaled::initTestCase()
{
    // The test's folder holds no explanation texts; the missing assignment is of no concern here.
    Application->ReportSink = [](const QString &, const QString &) {};
    Application->CreateForm(Form1);
    Form1->Timer1->OnTimer = nullptr;
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    Scale = Form1->devicePixelRatioF();
    QVERIFY2(Scale > 1, "QT_SCALE_FACTOR is not set");
}

void TestScaled::cleanupTestCase()
{
    delete Form1;
    Form1 = nullptr;
}

void TestScaled::OuterSizeIsLogical()
{
    QCOMPARE(Form1->Width(), 800);
    QCOMPARE(Form1->Height(), 600);
    QCOMPARE(Screen().size(), DeviceRect(Form1->rect(), Scale).size());
}

// The bitmap has the device's pixels and the screen shows them one to one.
void TestScaled::ChartAtDeviceResolution()
{
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    const QImage &chart = Form1->Image1->Picture();
    QCOMPARE(chart.devicePixelRatio(), Scale);
    QCOMPARE(chart.size(), DeviceRect(QRect(0, 0, 713, 217), Scale).size());
    QCoreApplication::processEvents();
    const QImage screen = Screen();
    const QPoint origin = DeviceRect(Form1->Image1->geometry(), Scale).topLeft();
    QCOMPARE(screen.copy(QRect(origin, chart.size())), chart.convertToFormat(QImage::Format_RGB32));
    // The E column's red inside, the baseline, the letters under the columns.
    QCOMPARE(screen.pixel(origin + DeviceRect(QRect(102, 170, 1, 1), Scale).topLeft()), clRed);
    QVERIFY(FinerThanLogicalPixels(chart, QRect(20, 197, 500, 11), Scale));
}

void TestScaled::CreditAtDeviceResolution()
{
    StepCredit();
    StepCredit(); // the copyright sign
    const QRect cell(Form1->Width() / 2 - 150 + 13 * 2, 558, 13, 8); // below the memo
    QVERIFY(FinerThanLogicalPixels(Screen(), cell, Scale));
}

// The memo's frame shows along its bottom edge: under its last two logical rows some device
// row is neither the memo's white inside nor the window's background. At 1.5 Qt's rounding
// of the viewport's edges would cover it.
void TestScaled::MemoKeepsItsBorder()
{
    const QImage screen = Screen();
    const QRect memo = Form1->Memo1->geometry();
    const QRect edge = DeviceRect(QRect(memo.left(), memo.bottom() - 1, memo.width(), 2), Scale);
    const QSet<QRgb> plain { clWhite, ColorToRGB(clBtnFace) };
    bool framed = true;
    for (int x = edge.left() + 8; x < edge.right() - 8; x += 17) {
        bool found = false;
        for (int y = edge.top(); y <= edge.bottom(); ++y)
            found = found || !plain.contains(screen.pixel(x, y));
        framed = framed && found;
    }
    QVERIFY(framed);
}

QTEST_MAIN(TestScaled)
#include "tst_scaled.moc"

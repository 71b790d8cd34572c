#include "TImage.h"

#include "Exceptions.h"
#include "QtShortCut.h"
#include "QtString.h"
#include "TApplication.h"

#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

TImage::TImage(QWidget *parent, int left, int top, int width, int height)
    : QWidget(parent)
{
    setGeometry(left, top, width, height);
}

QImage &TImage::BitmapCanvas::Surface()
{
    if (Owner.Bitmap.isNull()) {
        // At the screen's resolution, so that the chart is drawn there and not scaled up.
        const qreal scale = Owner.devicePixelRatioF();
        Owner.Bitmap = QImage(int(DeviceEdge(Owner.width(), scale)), int(DeviceEdge(Owner.height(), scale)),
            QImage::Format_RGB32);
        if (Owner.Bitmap.isNull())
            throw EOutOfMemory();
        Owner.Bitmap.setDevicePixelRatio(scale);
        Owner.Bitmap.fill(clWhite);
    }
    return Owner.Bitmap;
}

void TImage::BitmapCanvas::Changed(const QRect &area)
{
    Owner.update(area);
}

void TImage::SetShortCut(TShortCut key)
{
    connect(new QShortcut(ToKeySequence(key), this), &QShortcut::activated, this, &TImage::Click);
}

void TImage::Click()
{
    Dispatch(OnClick, this);
}

void TImage::paintEvent(QPaintEvent * /*event*/)
{
    if (Bitmap.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, Bitmap);
}

void TImage::mousePressEvent(QMouseEvent *event)
{
    Mouse.Press(*event);
}

void TImage::mouseReleaseEvent(QMouseEvent *event)
{
    if (Mouse.Release(*event, rect()))
        Click();
}

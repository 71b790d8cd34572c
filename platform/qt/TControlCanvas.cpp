#include "TControlCanvas.h"

#include <QAccessibleWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QRegion>
#include <QWidget>

// Covers the whole client area, takes no mouse events and no focus, and paints nothing but
// the area of the drawing operation in progress.
class TControlCanvas::OverlayWidget : public QWidget
{
public:
    explicit OverlayWidget(QWidget *form)
        : QWidget(form)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(form->rect());
        form->installEventFilter(this);
        [[maybe_unused]] static const bool FactoryInstalled
            = (QAccessible::installFactory(&Accessible), true);
    }

    QImage Image; // what was drawn since its area was last painted
    QRegion Fresh; // the area of the drawing operation being shown

protected:
    // The layer is no control: assistive tools should neither list it as shown nor find it
    // under the pointer, where it would answer for the whole window.
    class AccessibleLayer : public QAccessibleWidget
    {
    public:
        using QAccessibleWidget::QAccessibleWidget;

        QRect rect() const override { return {}; }

        QAccessible::State state() const override
        {
            QAccessible::State state = QAccessibleWidget::state();
            state.invisible = true;
            return state;
        }
    };

    static QAccessibleInterface *Accessible(const QString & /*key*/, QObject *object)
    {
        auto *layer = dynamic_cast<OverlayWidget *>(object);
        return layer ? new AccessibleLayer(layer) : nullptr;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }

    void paintEvent(QPaintEvent *event) override
    {
        if (Image.isNull())
            return;
        // The whole image, clipped, so that its device pixels fall exactly on the screen's.
        if (!Fresh.isEmpty()) {
            QPainter painter(this);
            painter.setClipRegion(Fresh);
            painter.drawImage(0, 0, Image);
        }
        // A drawing lasts only until its area is next painted, so forget it wherever Qt paints,
        // including device pixels that a logical edge cuts at a fractional scale.
        QPainter eraser(&Image);
        eraser.setCompositionMode(QPainter::CompositionMode_Clear);
        const qreal scale = Image.devicePixelRatio();
        eraser.scale(1 / scale, 1 / scale);
        for (const QRect &rect : event->region())
            eraser.fillRect(
                QTransform::fromScale(scale, scale).mapRect(QRectF(rect)).toAlignedRect(), Qt::transparent);
    }
};

TControlCanvas::TControlCanvas(QWidget *form)
    : Layer(new OverlayWidget(form))
{ }

QWidget *TControlCanvas::Overlay() const
{
    return Layer;
}

// At the screen's resolution, so that texts are drawn there and not scaled up.
QImage &TControlCanvas::Surface()
{
    const qreal scale = Layer->devicePixelRatioF();
    const QSize size(int(DeviceEdge(Layer->width(), scale)), int(DeviceEdge(Layer->height(), scale)));
    if (Layer->Image.size() != size || Layer->Image.devicePixelRatio() != scale) {
        Layer->Image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        Layer->Image.setDevicePixelRatio(scale);
        Layer->Image.fill(Qt::transparent);
    }
    return Layer->Image;
}

QRgb TControlCanvas::Resolve(TColor color) const
{
    const QPalette palette = Layer->palette();
    return ColorToRGB(color, &palette);
}

void TControlCanvas::Changed(const QRect &area)
{
    Layer->Fresh = area;
    Layer->repaint(area);
    Layer->Fresh = QRegion();
}

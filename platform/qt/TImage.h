#pragma once

// An image control that shows a bitmap at its top-left corner, unscaled. The bitmap is made
// by the first use of Canvas, at the control's size at that moment; before that the control
// paints nothing, so the form shows through, and it still takes clicks: from the mouse, from
// a key of the window (SetShortCut) and from the accessibility action.

#include "MouseClick.h"
#include "TCanvas.h"
#include "TNotifyEvent.h"
#include "TShortCut.h"
#include "UnicodeString.h"

#include <QImage>
#include <QWidget>

class TImage : public QWidget, public TObject
{
public:
    TImage(QWidget *parent, int left, int top, int width, int height);

    int Width() const { return width(); }

    int Height() const { return height(); }

    // The bitmap, at the screen's device pixel ratio; null until Canvas is first used.
    const QImage &Picture() const { return Bitmap; }

    // What the picture shows, in words, for assistive tools.
    void SetDescription(QStringView description) { setAccessibleDescription(description.toString()); }

    void SetAccessibleName(QStringView name) { setAccessibleName(name.toString()); }

    void SetShortCut(TShortCut key);

    // Runs OnClick, as a click with the mouse does.
    void Click();

    TNotifyEvent OnClick;
    TCanvas *const Canvas = &Drawing;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    class BitmapCanvas : public TCanvas
    {
    public:
        explicit BitmapCanvas(TImage &image)
            : Owner(image)
        { }

    protected:
        QImage &Surface() override;
        void Changed(const QRect &area) override;

    private:
        TImage &Owner;
    };

    QImage Bitmap;
    BitmapCanvas Drawing { *this };
    MouseClick Mouse;
};

#pragma once

// The form's own canvas: a transparent <canvas> over the whole client area, under Edit1,
// Button1 and Memo1 and over the labels and the chart, that shows only what is drawn on it.

#include "TCanvas.h"

class TControlCanvas : public TCanvas
{
public:
    TControlCanvas(int width, int height, double scale)
        : TCanvas(width, height, scale)
    { }

    // The element's handle of the page; none until the form makes it.
    int Element = -1;

protected:
    void Changed(const PixelArea &area) override;
    TColor Resolve(TColor color) const override;
};

// The area of a canvas that a handler changed, copied to its element once the handler has ended
// (PaintPending), as a window repaints after its message: one copy of the chart for a press,
// not one a column.
void MarkChanged(int element, const TCanvas &canvas, const PixelArea &area);
void PaintPending();
// Sizes the element to the canvas: the device pixels of its bitmap, the logical size as CSS
// pixels; at a new device pixel ratio the canvas is drawn again at the device's resolution.
void ShowCanvas(int element, TCanvas &canvas);

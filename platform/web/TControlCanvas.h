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

#pragma once

// The form's own canvas: a transparent <canvas> over the whole client area, under Edit1,
// Button1 and Memo1 and over the labels and the chart, that shows only what is drawn on it.

#include "TCanvas.h"

#include <emscripten/val.h>

class TControlCanvas : public TCanvas
{
public:
    TControlCanvas(int width, int height)
        : TCanvas(width, height)
    { }

    emscripten::val Element = emscripten::val::null();

protected:
    void Changed(const PixelArea &area) override;
};

#pragma once

// Image1: a <canvas> of the bitmap's size, drawn only by the program's canvas at the page's
// device pixel ratio: each change is copied to it as it is made.

#include "TCanvas.h"
#include "TControl.h"
#include "TShortCut.h"

class TImage : public TWinControl
{
public:
    TImage(TForm *form, int left, int top, int width, int height);

    int Width() const { return Drawing.Width(); }

    int Height() const { return Drawing.Height(); }

    void SetDescription(std::u16string_view text) { SetAttribute("aria-description", text); }

    void SetAccessibleName(std::u16string_view name) { SetAttribute("aria-label", name); }

    void SetShortCut(TShortCut keys);
    void Click() override;
    void Event(int code) override;

    TNotifyEvent OnClick;

private:
    class ElementCanvas : public TCanvas
    {
    public:
        ElementCanvas(TImage &image, int width, int height, double scale)
            : TCanvas(width, height, scale)
            , Owner(image)
        { }

    protected:
        void Changed(const PixelArea &area) override;

    private:
        TImage &Owner;
    };

    ElementCanvas Drawing;

public:
    TCanvas *const Canvas = &Drawing;
};

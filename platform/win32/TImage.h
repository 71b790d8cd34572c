#pragma once

// An image control that shows a bitmap at its top-left corner, unscaled. The bitmap is made
// by the first use of Canvas, at the control's size in device pixels; before that the control shows the
// form's background, and it still takes clicks, from the mouse and from a key of the window.

#include "TCanvas.h"
#include "TControl.h"
#include "TShortCut.h"

class TImage : public TWinControl
{
public:
    TImage(TForm *form, int left, int top, int width, int height);

    int Width() const { return Drawing.Width(); }

    int Height() const { return Drawing.Height(); }

    // What the chart shows, for those who cannot see it.
    void SetDescription(std::u16string_view text) { Accessibility.SetDescription(Handle(), text); }

    void SetAccessibleName(std::u16string_view name) { Accessibility.SetName(Handle(), name); }

    void SetShortCut(TShortCut keys);
    void Click() override;
    void Place() override;

    TNotifyEvent OnClick;
    TCanvas *const Canvas = &Drawing;

protected:
    bool Message(
        unsigned message, std::uintptr_t wParam, std::intptr_t lParam, std::intptr_t &result) override;

private:
    class BitmapCanvas : public TBitmapCanvas
    {
    public:
        BitmapCanvas(TImage &image, int width, int height, unsigned dpi)
            : TBitmapCanvas(width, height, dpi)
            , Owner(image)
        { }

    protected:
        void Changed(const Area &area) override;

    private:
        TImage &Owner;
    };

    BitmapCanvas Drawing;
    TMouseClick Mouse;
};

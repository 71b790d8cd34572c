#pragma once

// The canvas of a form: draws straight onto the form's client area, outside any repaint,
// clipped by the child windows. A repaint of an area for any other reason shows the window's
// background there again.

#include "TCanvas.h"

class TForm;

class TControlCanvas : public TCanvas
{
public:
    explicit TControlCanvas(TForm &form)
        : Form(form)
    { }

protected:
    HDC__ *BeginDraw(int &width, int &height) override;
    void EndDraw(HDC__ *dc) override;
    unsigned Dpi() const override;

private:
    TForm &Form;
};

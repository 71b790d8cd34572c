#pragma once

// The canvas of a form: draws straight onto the form's client area, outside any repaint.
// Qt draws only while a widget paints, so the canvas shows its drawing on a transparent layer
// over the form. Each drawing operation repaints exactly the area it changed, at once, and
// there the layer shows what was drawn; a repaint of an area for any other reason (resize,
// expose, a control changing under it) shows the window without it.

#include "TCanvas.h"

class QWidget;

class TControlCanvas : public TCanvas
{
public:
    // The layer becomes a child of the form and lives as long as the form does; the canvas
    // must not outlive its form.
    explicit TControlCanvas(QWidget *form);

    // The form stacks the layer above its windowless controls and below the others, so that
    // these stay on top of what is drawn.
    QWidget *Overlay() const;

protected:
    QImage &Surface() override;
    void Changed(const QRect &area) override;
    QRgb Resolve(TColor color) const override;

private:
    class OverlayWidget;
    OverlayWidget *Layer;
};

#include "TForm.h"

#include "AccessibleControl.h"
#include "FontFace.h"
#include "IconGroup.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

TForm::TForm()
    : FormCanvas(this)
{
    AccessibleControl::Install();
}

// The canvas fills its text cells in the form's colour, as the background behind them.
void TForm::SetColor(TColor color)
{
    Color = color;
    Canvas->Brush.Color = color;
    ApplyColor();
    setAutoFillBackground(true);
}

// A system colour follows the application's palette, also when the desktop's scheme changes
// while the program runs.
void TForm::ApplyColor()
{
    const QPalette application = QGuiApplication::palette();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ColorToRGB(*Color, &application));
    setPalette(palette);
}

void TForm::SetFont(const QString &name, int height)
{
    setFont(FontFace(name, height));
}

void TForm::LoadIcon(const QString &folder)
{
    setWindowIcon(IconGroup(folder));
}

void TForm::SetWidth(int width)
{
    OuterSize = QSize(width, OuterSize ? OuterSize->height() : Height());
    ApplyOuterSize();
}

void TForm::SetHeight(int height)
{
    OuterSize = QSize(OuterSize ? OuterSize->width() : Width(), height);
    ApplyOuterSize();
}

// Under a window manager the frame is known only once the window is mapped; until then the
// client area takes the whole outer size, and the frame is taken off as soon as it is known.
// Without a window manager there is no frame, and outer size equals client size.
void TForm::ApplyOuterSize()
{
    const QSize frame = frameGeometry().size() - size();
    resize(*OuterSize - frame);
    if (!frame.isNull())
        OuterSize.reset();
}

bool TForm::event(QEvent *event)
{
    if (OuterSize && frameGeometry().size() != size())
        ApplyOuterSize();
    const bool handled = QWidget::event(event);
    // After QWidget has taken on the new palette's other colours.
    if (event->type() == QEvent::ApplicationPaletteChange && Color)
        ApplyColor();
    return handled;
}

void TForm::AfterConstruction()
{
    // The canvas's layer lies above the windowless controls (labels, images) and below the
    // controls that have a window of their own, which are those that take the focus.
    Canvas->Overlay()->raise();
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->focusPolicy() != Qt::NoFocus)
            child->raise();
    }
    Dispatch(OnCreate, this);
}

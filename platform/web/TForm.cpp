#include "TForm.h"

#include "Elements.h"
#include "Page.h"
#include "TApplication.h"
#include "TControl.h"

#include <algorithm>
#include <emscripten.h>
#include <string>

namespace {

// A system colour as the stylesheet's colour of its role in the page's scheme.
std::string Rgb(TColor color)
{
    if (IsSystemColor(color))
        return color == clBtnFace ? "var(--btn-face)" : "var(--window-text)";
    return "rgb(" + std::to_string(color >> 16 & 0xFF) + "," + std::to_string(color >> 8 & 0xFF) + ","
        + std::to_string(color & 0xFF) + ")";
}

} // namespace

EMSCRIPTEN_KEEPALIVE void FormShortCut(int key)
{
    if (Application && Application->MainForm)
        Application->MainForm->ShortCut(char16_t(key));
}

TForm::TForm()
    : Element(PageForm())
{ }

TForm::~TForm() = default;

void TForm::SetClientSize(int width, int height)
{
    ClientWidth = width;
    ClientHeight = height;
    SetStyle(Element, "--width", Pixels(width));
    SetStyle(Element, "--height", Pixels(height));
    if (!FormCanvas) {
        FormCanvas = std::make_unique<TControlCanvas>(width, height, CanvasScale());
        FormCanvas->Element = PageFormCanvas(Element);
        ShowCanvas(FormCanvas->Element, *FormCanvas);
        Canvas = FormCanvas.get();
        Canvas->Brush.Color = Color;
    }
}

void TForm::SetCaption(std::u16string_view caption)
{
    PageSetTitle(caption.data(), int(caption.size()));
}

// The canvas fills its text cells in the form's colour, as the background behind them.
void TForm::SetColor(TColor color)
{
    Color = color;
    if (Canvas)
        Canvas->Brush.Color = color;
    SetStyle(Element, "background", Rgb(color));
}

void TForm::SetFont(std::u16string_view name, int pixelHeight)
{
    const UnicodeString family = u"\"" + UnicodeString(name) + u"\", sans-serif";
    PageSetStyle(Element, "--font-family", family.data(), int(family.size()));
    SetStyle(Element, "--font-size", Pixels(pixelHeight));
}

void TForm::SetWidth(int width)
{
    ClientWidth = std::max(width - FrameWidth, 0);
    SetStyle(Element, "--width", Pixels(ClientWidth));
}

void TForm::SetHeight(int height)
{
    ClientHeight = std::max(height - FrameHeight, 0);
    SetStyle(Element, "--height", Pixels(ClientHeight));
}

void TForm::SetAccessibleDescription(std::u16string_view text)
{
    PageDescription(Element, text.data(), int(text.size()));
}

// Nothing is said before the window is shown, as on the desktop: the start's text is read in
// the memo.
void TForm::Announce(std::u16string_view text)
{
    if (Shown)
        PageAnnounce(Element, text.data(), int(text.size()));
}

void TForm::Adopt(std::unique_ptr<TObject> component)
{
    Components.push_back(std::move(component));
}

void TForm::AddShortCut(TShortCut keys, TWinControl *control)
{
    ShortCuts.push_back({ keys, control });
}

void TForm::ShortCut(char16_t key)
{
    for (const Key &entry : ShortCuts) {
        if (entry.Keys.Alt && entry.Keys.Key == key && entry.Control->Visible())
            entry.Control->Click();
    }
}

void TForm::AfterConstruction()
{
    Dispatch(OnCreate, this);
}

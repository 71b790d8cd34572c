// The page's controls, form, timer and application object, on the browser's elements.

#include "AnnouncedText.h"
#include "Page.h"
#include "Random.h"
#include "TApplication.h"
#include "TButton.h"
#include "TEdit.h"
#include "TForm.h"
#include "TImage.h"
#include "TLabel.h"
#include "TMemo.h"
#include "TTimer.h"
#include "TextFile.h"

#include <algorithm>
#include <cstdint>
#include <emscripten.h>
#include <string>

TApplication *Application = nullptr;

namespace {

// Every control and timer by the number its element calls back with.
std::vector<TObject *> &Objects()
{
    static std::vector<TObject *> objects;
    return objects;
}

int Register(TObject *object)
{
    Objects().push_back(object);
    return int(Objects().size() - 1);
}

void Set(int element, const char *name, std::u16string_view text)
{
    PageSet(element, name, text.data(), int(text.size()));
}

void SetStyle(int element, const char *name, const std::string &ascii)
{
    const UnicodeString text(ascii.begin(), ascii.end());
    PageSetStyle(element, name, text.data(), int(text.size()));
}

void SetAttribute(int element, const char *name, std::u16string_view text)
{
    PageSetAttribute(element, name, text.data(), int(text.size()));
}

std::string Pixels(int value)
{
    return std::to_string(value) + "px";
}

// A system colour as the stylesheet's colour of its role in the page's scheme.
std::string Rgb(TColor color)
{
    if (IsSystemColor(color))
        return color == clBtnFace ? "var(--btn-face)" : "var(--window-text)";
    return "rgb(" + std::to_string(color >> 16 & 0xFF) + "," + std::to_string(color >> 8 & 0xFF) + ","
        + std::to_string(color & 0xFF) + ")";
}

// Copies the device pixels of a changed logical area of a canvas's bitmap to its element, as
// the RGBA bytes of ImageData.
void Paint(int element, const TCanvas &canvas, const PixelArea &logical)
{
    const PixelArea area
        = DeviceArea(logical, canvas.Scale()).Clipped(canvas.DeviceWidth(), canvas.DeviceHeight());
    if (element < 0 || area.Empty() || canvas.Pixels().empty())
        return;
    const int width = int(area.Right - area.Left);
    const int height = int(area.Bottom - area.Top);
    std::vector<std::uint8_t> part(4 * std::size_t(width) * std::size_t(height));
    std::uint8_t *out = part.data();
    for (int y = 0; y < height; ++y) {
        const TColor *row
            = canvas.Pixels().data() + std::size_t(area.Top + y) * std::size_t(canvas.DeviceWidth());
        for (long long x = area.Left; x < area.Right; ++x) {
            *out++ = std::uint8_t(row[x] >> 16);
            *out++ = std::uint8_t(row[x] >> 8);
            *out++ = std::uint8_t(row[x]);
            *out++ = 0xFF;
        }
    }
    PagePaint(element, part.data(), int(area.Left), int(area.Top), width, height);
}

// The areas that handlers changed, copied to the page once the handler has ended, as a
// window repaints after its message: one copy of the chart for a press, not one a column.
struct PendingPaint
{
    int Element;
    const TCanvas *Canvas;
    PixelArea Area;
};

std::vector<PendingPaint> &Pending()
{
    static std::vector<PendingPaint> pending;
    return pending;
}

void MarkChanged(int element, const TCanvas &canvas, const PixelArea &area)
{
    for (PendingPaint &paint : Pending()) {
        if (paint.Canvas == &canvas) {
            paint.Area = { std::min(paint.Area.Left, area.Left), std::min(paint.Area.Top, area.Top),
                std::max(paint.Area.Right, area.Right), std::max(paint.Area.Bottom, area.Bottom) };
            return;
        }
    }
    Pending().push_back({ element, &canvas, area });
}

void PaintPending()
{
    std::vector<PendingPaint> pending;
    pending.swap(Pending());
    for (const PendingPaint &paint : pending)
        Paint(paint.Element, *paint.Canvas, paint.Area);
}

// The canvases on the page with their elements: a <canvas> has the device pixels of its
// bitmap and the logical size as CSS pixels.
struct ShownCanvas
{
    int Element;
    TCanvas *Canvas;
};

std::vector<ShownCanvas> &ShownCanvases()
{
    static std::vector<ShownCanvas> shown;
    return shown;
}

void SizeElement(int element, const TCanvas &canvas)
{
    PageSetNumber(element, "width", canvas.DeviceWidth());
    PageSetNumber(element, "height", canvas.DeviceHeight());
    SetStyle(element, "--width", Pixels(canvas.Width()));
    SetStyle(element, "--height", Pixels(canvas.Height()));
}

void Show(int element, TCanvas &canvas)
{
    SizeElement(element, canvas);
    ShownCanvases().push_back({ element, &canvas });
    if (ShownCanvases().size() == 1)
        PageWatchRatio();
}

constexpr int ClickEvent = 0;
constexpr int InputEvent = 1;

} // namespace

EMSCRIPTEN_KEEPALIVE void ControlEvent(int id, int code)
{
    if (id >= 0 && std::size_t(id) < Objects().size()) {
        if (auto *control = dynamic_cast<TWinControl *>(Objects()[std::size_t(id)]))
            control->Event(code);
    }
}

EMSCRIPTEN_KEEPALIVE void TimerTick(int id)
{
    if (id >= 0 && std::size_t(id) < Objects().size()) {
        if (auto *timer = dynamic_cast<TTimer *>(Objects()[std::size_t(id)]))
            timer->Tick();
    }
}

// At a new ratio every canvas is drawn again at the device's resolution: a resized <canvas> is
// empty, so its whole bitmap is copied.
EMSCRIPTEN_KEEPALIVE void RatioChanged()
{
    const double scale = CanvasScale();
    for (const ShownCanvas &shown : ShownCanvases()) {
        if (shown.Canvas->Scale() == scale)
            continue;
        shown.Canvas->SetScale(scale);
        SizeElement(shown.Element, *shown.Canvas);
        MarkChanged(shown.Element, *shown.Canvas, { 0, 0, shown.Canvas->Width(), shown.Canvas->Height() });
    }
    PaintPending();
}

EMSCRIPTEN_KEEPALIVE void FormShortCut(int key)
{
    if (Application && Application->MainForm)
        Application->MainForm->ShortCut(char16_t(key));
}

// The application.

TApplication::TApplication(int &, char **)
{
    Application = new TApplication(PageTag {});
}

TApplication::TApplication(PageTag)
{
    Randomize();
}

// The handle goes with the entry; the page's object and its window stay.
TApplication::~TApplication() = default;

void TApplication::ShowException(const Exception &exception)
{
    const UnicodeString text = ReportText(exception.Message);
    PageReport(text.data(), int(text.size()), Title.data(), int(Title.size()));
}

void TApplication::StartFailed()
{
    const Exception failure = ExceptionBeingHandled();
    const UnicodeString text = ReportText(failure.Message);
    PageStartFailed(text.data(), int(text.size()));
    // Nothing else runs; the page keeps showing the reason.
    emscripten_force_exit(1);
    std::abort();
}

void TApplication::Keep(TForm *form)
{
    Forms.emplace_back(form);
}

void TApplication::HandlerDone()
{
    PaintPending();
}

void TApplication::Run()
{
    if (MainForm) {
        MainForm->Shown = true;
        PageFocusFirst(MainForm->Element);
    }
}

// The form.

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
        Show(FormCanvas->Element, *FormCanvas);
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

void TControlCanvas::Changed(const PixelArea &area)
{
    MarkChanged(Element, *this, area);
}

// The cells of a text stand on the form's background in the form's text colour, whichever
// scheme the page has when they are drawn.
TColor TControlCanvas::Resolve(TColor color) const
{
    if (!IsSystemColor(color) || Element < 0)
        return TCanvas::Resolve(color);
    return PageSchemeColor(Element, color == clBtnFace ? 0 : 1);
}

// The controls.

// The element made, placed and added to the form's in one call.
TWinControl::TWinControl(
    TForm *form, const char *tag, const char *className, int left, int top, int width, int height)
    : Form(form)
    , Element(PagePlace(form->Element, tag, className, left, top, width, height))
    , Id(Register(this))
{
    form->Adopt(std::unique_ptr<TObject>(this));
}

TWinControl::~TWinControl()
{
    Objects()[std::size_t(Id)] = nullptr;
}

void TWinControl::SetVisible(bool visible)
{
    IsVisible = visible;
    PageShow(Element, visible);
}

void TWinControl::Event(int)
{ }

void TWinControl::Listen(const char *type, int code)
{
    PageListen(Element, type, Id, code);
}

void TWinControl::SetAttribute(const char *name, std::u16string_view value)
{
    ::SetAttribute(Element, name, value);
}

TEdit::TEdit(TForm *form, int left, int top, int width, int height, const UnicodeString &text)
    : TWinControl(form, "input", "control edit", left, top, width, height)
{
    Set(Element, "type", u"text");
    ::SetAttribute(Element, "spellcheck", u"false");
    Set(Element, "value", text);
}

UnicodeString TEdit::Text() const
{
    return TakenText(PageValue(Element));
}

TButton::TButton(TForm *form, int left, int top, int width, int height, const UnicodeString &caption)
    : TWinControl(form, "button", "control button", left, top, width, height)
{
    Set(Element, "type", u"button");
    Set(Element, "textContent", caption);
    Listen("click", ClickEvent);
}

void TButton::SetCaption(std::u16string_view caption)
{
    Set(Element, "textContent", caption);
}

void TButton::Click()
{
    Dispatch(OnClick, this);
}

void TButton::Event(int code)
{
    if (code == ClickEvent)
        Click();
}

TLabel::TLabel(TForm *form, int left, int top, int width, int height, const UnicodeString &caption)
    : TWinControl(form, "span", "control label", left, top, width, height)
{
    Set(Element, "textContent", caption);
    PageKeepFocus(Element);
    Listen("click", ClickEvent);
}

void TLabel::SetCaption(std::u16string_view caption)
{
    Set(Element, "textContent", caption);
}

void TLabel::SetShortCut(TShortCut keys)
{
    Form->AddShortCut(keys, this);
}

void TLabel::Click()
{
    Dispatch(OnClick, this);
}

void TLabel::Event(int code)
{
    if (code == ClickEvent && Visible())
        Click();
}

TImage::TImage(TForm *form, int left, int top, int width, int height)
    : TWinControl(form, "canvas", "control image", left, top, width, height)
    , Drawing(*this, width, height, CanvasScale())
{
    Show(Element, Drawing);
    ::SetAttribute(Element, "role", u"img");
    // A page narrower than the chart shows it at its own pixels, to be scrolled sideways.
    PageScrollBox(Element);
    PageKeepFocus(Element);
    Listen("click", ClickEvent);
}

void TImage::SetShortCut(TShortCut keys)
{
    Form->AddShortCut(keys, this);
}

void TImage::Click()
{
    Dispatch(OnClick, this);
}

void TImage::Event(int code)
{
    if (code == ClickEvent)
        Click();
}

void TImage::ElementCanvas::Changed(const PixelArea &area)
{
    MarkChanged(Owner.Element, *this, area);
}

TMemo::TMemo(TForm *form, int left, int top, int width, int height, const UnicodeString &text)
    : TWinControl(form, "textarea", "control memo", left, top, width, height)
{
    ::SetAttribute(Element, "spellcheck", u"false");
    Set(Element, "value", text);
    Listen("input", InputEvent);
    PageMade(Element);
}

UnicodeString TMemo::Text() const
{
    return TakenText(PageValue(Element));
}

void TMemo::SetText(const UnicodeString &text)
{
    constexpr std::size_t Capacity = 16 * 1024 * 1024;
    if (text.size() > Capacity)
        throw EInvalidOperation(u"Text exceeds memo capacity");
    if (!Edited && text == LastSet)
        return;
    Set(Element, "value", text);
    PageToStart(Element);
    LastSet = text;
    Edited = false;
}

void TMemo::Event(int code)
{
    if (code == InputEvent) {
        Edited = true;
        LastSet.clear();
    }
}

// The new text appears away from the focus, which stays where it is, so a screen reader is
// told to read it out, also when it is the one shown.
void TMemo::SetLoadedText(const UnicodeString &text)
{
    SetText(text);
    Form->Announce(AnnouncedText(text));
}

void TMemoStrings::LoadFromFile(const UnicodeString &fileName)
{
    Memo.SetLoadedText(LoadTextFile(fileName));
}

// The timer.

TTimer::TTimer(TForm *form, unsigned interval)
    : Id(Register(this))
{
    form->Adopt(std::unique_ptr<TObject>(this));
    Handle = PageEvery(interval, Id);
}

TTimer::~TTimer()
{
    PageStopTimer(Handle);
    Objects()[std::size_t(Id)] = nullptr;
}

void TTimer::Tick()
{
    Dispatch(OnTimer, this);
}

// The page's controls, form, timer and application object, on the browser's elements.

#include "AnnouncedText.h"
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
#include "WebString.h"

#include <algorithm>
#include <cstdint>
#include <emscripten.h>
#include <emscripten/bind.h>
#include <string>

using emscripten::val;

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

val Document()
{
    static const val document = val::global("document");
    return document;
}

// A helper of web.js, looked up once: each look-up is a call out of the program.
val Helper(const char *name)
{
    return val::module_property(name);
}

std::string Pixels(int value)
{
    return std::to_string(value) + "px";
}

std::string Rgb(TColor color)
{
    const TColor rgb = TCanvas::Resolve(color);
    return "rgb(" + std::to_string(rgb >> 16 & 0xFF) + "," + std::to_string(rgb >> 8 & 0xFF) + ","
        + std::to_string(rgb & 0xFF) + ")";
}

// Copies a changed area of a canvas's bitmap to its element, as the RGBA bytes of ImageData.
void Paint(const val &element, const TCanvas &canvas, const PixelArea &area)
{
    if (element.isNull() || area.Empty())
        return;
    const int width = int(area.Right - area.Left);
    const int height = int(area.Bottom - area.Top);
    std::vector<std::uint8_t> part(4 * std::size_t(width) * std::size_t(height));
    std::uint8_t *out = part.data();
    for (int y = 0; y < height; ++y) {
        const TColor *row = canvas.Pixels().data() + std::size_t(area.Top + y) * std::size_t(canvas.Width());
        for (long long x = area.Left; x < area.Right; ++x) {
            *out++ = std::uint8_t(row[x] >> 16);
            *out++ = std::uint8_t(row[x] >> 8);
            *out++ = std::uint8_t(row[x]);
            *out++ = 0xFF;
        }
    }
    val::module_property("Paint")(element, val(emscripten::typed_memory_view(part.size(), part.data())),
        int(area.Left), int(area.Top), width, height);
}

// The areas that handlers changed, copied to the page once the handler has ended, as a
// window repaints after its message: one copy of the chart for a press, not one a column.
struct PendingPaint
{
    val Element;
    const TCanvas *Canvas;
    PixelArea Area;
};

std::vector<PendingPaint> &Pending()
{
    static std::vector<PendingPaint> pending;
    return pending;
}

void MarkChanged(const val &element, const TCanvas &canvas, const PixelArea &area)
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

void ControlEvent(int id, int code)
{
    if (id >= 0 && std::size_t(id) < Objects().size()) {
        if (auto *control = dynamic_cast<TWinControl *>(Objects()[std::size_t(id)]))
            control->Event(code);
    }
}

void TimerTick(int id)
{
    if (id >= 0 && std::size_t(id) < Objects().size()) {
        if (auto *timer = dynamic_cast<TTimer *>(Objects()[std::size_t(id)]))
            timer->Tick();
    }
}

void FormShortCut(int key)
{
    if (Application && Application->MainForm)
        Application->MainForm->ShortCut(char16_t(key));
}

constexpr int ClickEvent = 0;
constexpr int InputEvent = 1;

} // namespace

EMSCRIPTEN_BINDINGS(page)
{
    emscripten::function("ControlEvent", &ControlEvent);
    emscripten::function("TimerTick", &TimerTick);
    emscripten::function("FormShortCut", &FormShortCut);
}

void Dispatch(const TNotifyEvent &event, TObject *sender)
{
    if (!event)
        return;
    try {
        event(sender);
    } catch (...) {
        if (Application)
            Application->HandleException(sender);
    }
    PaintPending();
}

// The application.

TApplication::TApplication(int &, char **)
{
    Application = new TApplication(PageTag {});
}

TApplication::TApplication(PageTag)
{
    // What the desktop derives from the program file's name, AnalyzaZnaku.exe.
    Title = u"Analyzaznaku";
    Randomize();
}

// The handle goes with the entry; the page's object and its window stay.
TApplication::~TApplication() = default;

void TApplication::HandleException(TObject *)
{
    ShowException(ExceptionBeingHandled());
}

void TApplication::ShowException(const Exception &exception)
{
    val::module_property("Report")(ToJs(ReportText(exception.Message)), ToJs(Title));
}

void TApplication::StartFailed()
{
    const Exception failure = ExceptionBeingHandled();
    Document()["body"].set("textContent", ToJs(ReportText(failure.Message)));
    // Nothing else runs; the page keeps showing the reason.
    emscripten_force_exit(1);
    std::abort();
}

void TApplication::FormCreated(TForm *form)
{
    Forms.emplace_back(form);
    if (!MainForm)
        MainForm = form;
    form->AfterConstruction();
}

void TApplication::Run()
{
    if (MainForm)
        val::module_property("FocusFirst")(MainForm->Element);
}

// The form.

TForm::TForm()
    : Element(Document().call<val>("getElementById", std::string("Form1")))
    , LiveRegion(Document().call<val>("createElement", std::string("div")))
{
    if (Element.isNull()) {
        Element = Document().call<val>("createElement", std::string("div"));
        Document()["body"].call<void>("append", Element);
    }
    Element.set("id", std::string("Form1"));
    Element.set("className", std::string("form"));
    LiveRegion.set("className", std::string("announcement"));
    LiveRegion.call<void>("setAttribute", std::string("aria-live"), std::string("polite"));
    Element.call<void>("append", LiveRegion);
    val::module_property("ListenForKeys")();
}

TForm::~TForm() = default;

void TForm::SetClientSize(int width, int height)
{
    ClientWidth = width;
    ClientHeight = height;
    Element["style"].set("width", Pixels(width));
    Element["style"].set("height", Pixels(height));
    if (!FormCanvas) {
        FormCanvas = std::make_unique<TControlCanvas>(width, height);
        FormCanvas->Element = Document().call<val>("createElement", std::string("canvas"));
        FormCanvas->Element.set("width", width);
        FormCanvas->Element.set("height", height);
        FormCanvas->Element.set("className", std::string("credit"));
        FormCanvas->Element.call<void>("setAttribute", std::string("aria-hidden"), std::string("true"));
        Element.call<void>("append", FormCanvas->Element);
        Canvas = FormCanvas.get();
        Canvas->Brush.Color = Color;
    }
}

void TForm::SetCaption(std::u16string_view caption)
{
    Document().set("title", ToJs(UnicodeString(caption)));
}

// The canvas fills its text cells in the form's colour, as the background behind them.
void TForm::SetColor(TColor color)
{
    Color = color;
    if (Canvas)
        Canvas->Brush.Color = color;
    Element["style"].set("background", Rgb(color));
}

void TForm::SetFont(std::u16string_view name, int pixelHeight)
{
    Element["style"].set("fontFamily", ToJs(u"\"" + UnicodeString(name) + u"\", sans-serif"));
    Element["style"].set("fontSize", Pixels(pixelHeight));
}

void TForm::SetWidth(int width)
{
    ClientWidth = std::max(width - FrameWidth, 0);
    Element["style"].set("width", Pixels(ClientWidth));
}

void TForm::SetHeight(int height)
{
    ClientHeight = std::max(height - FrameHeight, 0);
    Element["style"].set("height", Pixels(ClientHeight));
}

void TForm::SetAccessibleDescription(std::u16string_view text)
{
    Element.call<void>("setAttribute", std::string("aria-description"), ToJs(UnicodeString(text)));
}

void TForm::Announce(std::u16string_view text)
{
    LiveRegion.set("textContent", ToJs(UnicodeString(text)));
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

// The controls.

// The element made, placed and added to the form's in one call.
TWinControl::TWinControl(
    TForm *form, const char *tag, const char *className, int left, int top, int width, int height)
    : Form(form)
    , Element([&] {
        static const val place = Helper("Place");
        return place(form->Element, std::string(tag), std::string(className), left, top, width, height);
    }())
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
    static const val show = Helper("Show");
    IsVisible = visible;
    show(Element, visible);
}

void TWinControl::Event(int)
{ }

void TWinControl::Listen(const char *type, int code)
{
    static const val listen = Helper("Listen");
    listen(Element, std::string(type), Id, code);
}

void TWinControl::SetAttribute(const char *name, std::u16string_view value)
{
    Element.call<void>("setAttribute", std::string(name), ToJs(UnicodeString(value)));
}

TEdit::TEdit(TForm *form, int left, int top, int width, int height, const UnicodeString &text)
    : TWinControl(form, "input", "control edit", left, top, width, height)
{
    Element.set("type", std::string("text"));
    Element.set("spellcheck", false);
    Element.set("value", ToJs(text));
}

UnicodeString TEdit::Text() const
{
    return FromJs(Element["value"]);
}

TButton::TButton(TForm *form, int left, int top, int width, int height, const UnicodeString &caption)
    : TWinControl(form, "button", "control button", left, top, width, height)
{
    Element.set("type", std::string("button"));
    Element.set("textContent", ToJs(caption));
    Listen("click", ClickEvent);
}

void TButton::SetCaption(std::u16string_view caption)
{
    Element.set("textContent", ToJs(UnicodeString(caption)));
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
    static const val keepFocus = Helper("KeepFocus");
    Element.set("textContent", ToJs(caption));
    keepFocus(Element);
    Listen("click", ClickEvent);
}

void TLabel::SetCaption(std::u16string_view caption)
{
    Element.set("textContent", ToJs(UnicodeString(caption)));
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
    , Drawing(*this, width, height)
{
    static const val keepFocus = Helper("KeepFocus");
    Element.set("width", width);
    Element.set("height", height);
    Element.call<void>("setAttribute", std::string("role"), std::string("img"));
    keepFocus(Element);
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
    static const val made = Helper("Made");
    Element.set("spellcheck", false);
    Element.set("value", ToJs(text));
    Listen("input", InputEvent);
    made(Element);
}

UnicodeString TMemo::Text() const
{
    return FromJs(Element["value"]);
}

void TMemo::SetText(const UnicodeString &text)
{
    constexpr std::size_t Capacity = 16 * 1024 * 1024;
    if (text.size() > Capacity)
        throw EInvalidOperation(u"Text exceeds memo capacity");
    if (!Edited && text == LastSet)
        return;
    static const val toTop = Helper("ToTop");
    Element.set("value", ToJs(text));
    toTop(Element);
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
// told to read it out.
void TMemoStrings::LoadFromFile(const UnicodeString &fileName)
{
    const UnicodeString text = LoadTextFile(fileName);
    Memo.SetText(text);
    Memo.Owner()->Announce(AnnouncedText(text));
}

// The timer.

TTimer::TTimer(TForm *form, unsigned interval)
    : Id(Register(this))
{
    form->Adopt(std::unique_ptr<TObject>(this));
    Handle = val::module_property("Every")(interval, Id).as<int>();
}

TTimer::~TTimer()
{
    val::global("clearInterval")(Handle);
    Objects()[std::size_t(Id)] = nullptr;
}

void TTimer::Tick()
{
    Dispatch(OnTimer, this);
}

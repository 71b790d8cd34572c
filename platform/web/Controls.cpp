// The form's controls on the browser's elements: edit box, button, label, image and memo.

#include "AnnouncedText.h"
#include "ApplicationBase.h"
#include "Elements.h"
#include "Exceptions.h"
#include "Page.h"
#include "TButton.h"
#include "TControlCanvas.h"
#include "TEdit.h"
#include "TForm.h"
#include "TImage.h"
#include "TLabel.h"
#include "TMemo.h"
#include "TextFile.h"

namespace {

constexpr int ClickEvent = 0;
constexpr int InputEvent = 1;

} // namespace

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
    ShowCanvas(Element, Drawing);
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

unsigned TMemo::BeginLoad()
{
    SetAttribute("aria-busy", u"true");
    return ++LastLoad;
}

bool TMemo::EndLoad(unsigned load)
{
    if (load != LastLoad)
        return false;
    SetAttribute("aria-busy", u"false");
    return true;
}

// The text comes after the handler has ended: what is done with it runs as a handler of its own,
// so that a failure is reported as the handler's would be.
void TMemoStrings::LoadFromFile(const UnicodeString &fileName)
{
    TMemo &memo = Memo;
    const unsigned load = memo.BeginLoad();
    FetchTextFile(fileName, [&memo, load](int answer) {
        if (!memo.EndLoad(load))
            return;
        Dispatch(
            [&memo, answer](TObject *) {
                const UnicodeString text = TakenTextFile(answer);
                ShowLoadedText(memo, memo.Owner(), text, text);
            },
            &memo);
    });
}

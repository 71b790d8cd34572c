#include "TControl.h"

#include "Elements.h"
#include "Page.h"
#include "TForm.h"

#include <emscripten.h>
#include <memory>

EMSCRIPTEN_KEEPALIVE void ControlEvent(int id, int code)
{
    if (auto *control = dynamic_cast<TWinControl *>(Registered(id)))
        control->Event(code);
}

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
    Unregister(Id);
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

#pragma once

// A control of the page: an element of the browser's own placed at the form's client pixels.
// Events reach it through the dispatch of TApplication.h.

#include "TNotifyEvent.h"
#include "UnicodeString.h"

#include <string_view>

class TForm;

class TWinControl : public TObject
{
public:
    ~TWinControl() override;
    TWinControl(const TWinControl &) = delete;
    TWinControl &operator=(const TWinControl &) = delete;

    void SetVisible(bool visible);

    bool Visible() const { return IsVisible; }

    // What a click on the control does; a browser event, a key of the form.
    virtual void Click() { }

    // An event of the element, by the number the control listened with.
    virtual void Event(int code);

    TForm *Owner() const { return Form; }

protected:
    TWinControl(
        TForm *form, const char *tag, const char *className, int left, int top, int width, int height);

    // The element calls Event(code) on each of its events of this type.
    void Listen(const char *type, int code);
    void SetAttribute(const char *name, std::u16string_view value);

    TForm *const Form;
    // The element's handle of the page.
    int Element;

private:
    int Id;
    bool IsVisible = true;
};

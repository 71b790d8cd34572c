#pragma once

// What ui/ and analysis/ use of each class of the platform, stated once. Every platform checks
// its classes against it (platform/Contract.cpp), so that a use one platform lacks fails in
// that platform's build of this list rather than in the window's code. Texts go in as the
// program's UTF-16 string, whatever the platform holds.

#include "CanvasTools.h"
#include "TColor.h"
#include "TNotifyEvent.h"
#include "TShortCut.h"
#include "UnicodeString.h"

#include <concepts>
#include <type_traits>

namespace Contract {

// The chart (DrawHistogram) and the credit line draw with these.
template<class T>
concept DrawingCanvas = requires(T canvas, int x, const UnicodeString &text)
{
    canvas.Brush.Color = clWhite;
    canvas.Font.Name = text;
    canvas.Font.Color = clBlack;
    canvas.Rectangle(x, x, x, x);
    canvas.MoveTo(x, x);
    canvas.LineTo(x, x);
    canvas.TextOut(x, x, text);
};

// A canvas reached through the pointer member Canvas, and the size it is drawn at.
template<class T>
concept Drawable
    = DrawingCanvas<std::remove_cvref_t<decltype(*std::declval<T &>().Canvas)>> && requires(const T owner)
{
    requires std::convertible_to<decltype(owner.Width()), int>;
    requires std::convertible_to<decltype(owner.Height()), int>;
};

// A component whose events run handlers.
template<class T>
concept Component = std::derived_from<T, TObject>;

template<class T>
concept Window = Component<T> && Drawable<T> && requires(T form, int x, const UnicodeString &text)
{
    form.SetClientSize(x, x);
    form.SetCaption(text);
    form.SetColor(clBtnFace);
    form.SetFont(text, x);
    form.LoadIcon(text);
    form.SetAccessibleDescription(text);
    form.SetWidth(x);
    form.SetHeight(x);
    form.Announce(text);
    form.OnCreate = TNotifyEvent();
};

// A control made on a form at its left, top, width and height, with its text.
template<class T, class Form>
concept PlacedWithText = std::constructible_from<T, Form *, int, int, int, int, UnicodeString>;

template<class T, class Form>
concept LabelControl = Component<T> && PlacedWithText<T, Form> && requires(T label, const UnicodeString &text)
{
    label.SetVisible(true);
    label.SetCaption(text);
    label.SetShortCut(TShortCut { u'1', true });
    label.SetAccessibleDescription(text);
    label.OnClick = TNotifyEvent();
};

template<class T, class Form>
concept ImageControl
    = Component<T> && Drawable<T> && std::constructible_from<T, Form *, int, int, int, int> && requires(
        T image, const UnicodeString &text)
{
    image.SetAccessibleName(text);
    image.SetDescription(text);
    image.SetShortCut(TShortCut { u'5', true });
    image.OnClick = TNotifyEvent();
};

template<class T, class Form>
concept EditControl
    = PlacedWithText<T, Form> && requires(T edit, const T constEdit, const UnicodeString &text)
{
    requires std::convertible_to<decltype(constEdit.Text()), UnicodeString>;
    edit.SetAccessibleName(text);
};

template<class T, class Form>
concept ButtonControl
    = Component<T> && PlacedWithText<T, Form> && requires(T button, const UnicodeString &text)
{
    button.SetCaption(text);
    button.OnClick = TNotifyEvent();
};

// The memo's whole text is replaced from a file through Lines.
template<class T, class Form>
concept MemoControl = PlacedWithText<T, Form> && requires(T memo, const UnicodeString &text)
{
    memo.SetAccessibleName(text);
    memo.Lines->LoadFromFile(text);
};

template<class T, class Form>
concept TimerComponent = Component<T> && std::constructible_from<T, Form *, int> && requires(T timer)
{
    timer.OnTimer = TNotifyEvent();
};

// The program entry's five statements, with Form for the program's window.
template<class T, class Form>
concept ApplicationObject = std::constructible_from<T, int &, char **> && requires(T application, Form *form)
{
    application.Initialize();
    application.MainFormOnTaskBar = true;
    application.CreateForm(form);
    application.Run();
};

} // namespace Contract

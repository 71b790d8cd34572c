#pragma once

// A top-level window: sizeable, placed by the system, with its controls at fixed places in the
// client area and no scroll bars. Width and Height are the outer size, frame included. Sizes,
// places and font heights are logical pixels, 96 to the inch: on a monitor of another DPI the
// window, its controls and its font are that much larger, the frame as the system draws it
// there, and a move to a monitor of another DPI lays the window out again. The controls take
// the form's font; Tab moves between the controls that take the focus in the order of their
// creation, and Alt with a key of SetShortCut clicks its control while that is shown.

#include "Accessible.h"
#include "TColor.h"
#include "TControlCanvas.h"
#include "TNotifyEvent.h"
#include "TShortCut.h"
#include "UnicodeString.h"

#include <memory>
#include <string_view>
#include <vector>

struct HWND__;
struct HFONT__;
struct HBRUSH__;
struct tagMSG;
struct tagRECT;
class TWinControl;

class TForm : public TObject
{
public:
    TForm();
    ~TForm() override;
    TForm(const TForm &) = delete;
    TForm &operator=(const TForm &) = delete;

    void SetClientSize(int width, int height);
    void SetCaption(std::u16string_view caption);
    void SetColor(TColor color);
    void SetFont(std::u16string_view name, int pixelHeight);
    // The icon resource of that name, in the sizes of the title bar and the task switcher.
    void LoadIcon(std::u16string_view name);
    int Width() const;
    int Height() const;
    void SetWidth(int width);
    void SetHeight(int height);

    // The system reads the standard controls and the caption by itself; this adds to them.
    void SetAccessibleDescription(std::u16string_view text) { Accessibility.SetDescription(Window, text); }

    // Words for a screen reader to say now, after what it is saying; nothing while the window is
    // hidden.
    void Announce(std::u16string_view text);

    TNotifyEvent OnCreate;
    TControlCanvas *const Canvas = &FormCanvas;

    // The layer's own use.
    HWND__ *Handle() const { return Window; }

    HFONT__ *ControlFont() const { return Font; }

    // The DPI the window is drawn at now, and a logical length in its device pixels.
    unsigned Dpi() const { return CurrentDpi; }

    int Device(int logical) const;

    HBRUSH__ *Background() const { return BackgroundBrush; }

    void Adopt(TWinControl *control);
    void Adopt(std::unique_ptr<TObject> component);
    void AddShortCut(TShortCut keys, TWinControl *control);
    // Runs OnCreate; an exception is reported and the creation goes on.
    void AfterConstruction();
    // Handles a message of the loop that is meant for the form before it is dispatched: a
    // shortcut, or a key of the dialog manager (Tab, Enter, Space). True when it was handled.
    bool PreTranslate(tagMSG &message);

private:
    static std::intptr_t __stdcall Procedure(
        HWND__ *window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
    std::intptr_t Message(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
    // Device pixels.
    void SetOuterSize(int width, int height);
    int Logical(int device) const;
    void FocusFirst();
    void MakeFont();
    void SetIcons();
    void DpiChanged(unsigned dpi, const tagRECT &suggested);

    HWND__ *Window = nullptr;
    unsigned CurrentDpi = 96;
    HFONT__ *Font = nullptr;
    UnicodeString FontName;
    int FontHeight = 0;
    UnicodeString IconName;
    HBRUSH__ *BackgroundBrush = nullptr;
    TControlCanvas FormCanvas { *this };
    std::vector<std::unique_ptr<TObject>> Components;
    std::vector<TWinControl *> Controls;

    struct ShortCut
    {
        TShortCut Keys;
        TWinControl *Control;
    };

    std::vector<ShortCut> ShortCuts;
    HWND__ *Focused = nullptr;
    TAccessibleTexts Accessibility;
    // Made after the controls, so that it comes last among the form's children.
    std::unique_ptr<TLiveRegion> LiveRegion;
};

#pragma once

// The window as a page: the form's client area is a block of 792 × 566 pixels in which every
// control stands where it stands on Windows. The outer size that the program sets and reads
// is that of a window with the Windows frame around it; the page has no frame.

#include "TColor.h"
#include "TControlCanvas.h"
#include "TNotifyEvent.h"
#include "TShortCut.h"
#include "UnicodeString.h"

#include <memory>
#include <string_view>
#include <vector>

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

    void LoadIcon(std::u16string_view) { }

    int Width() const { return ClientWidth + FrameWidth; }

    int Height() const { return ClientHeight + FrameHeight; }

    void SetWidth(int width);
    void SetHeight(int height);
    void SetAccessibleDescription(std::u16string_view text);
    // Said by screen readers, away from the focus, once the window is shown.
    void Announce(std::u16string_view text);

    TNotifyEvent OnCreate;
    // Made by SetClientSize, at the client area's size.
    TControlCanvas *Canvas = nullptr;
    // Set when the application shows the window.
    bool Shown = false;

    // The element's handle of the page.
    int Element;

    void Adopt(std::unique_ptr<TObject> component);
    void AddShortCut(TShortCut keys, TWinControl *control);
    // Alt and a digit, from the page's keys.
    void ShortCut(char16_t key);
    void AfterConstruction();

private:
    // The Windows frame of a sizable window at 96 pixels per inch.
    static constexpr int FrameWidth = 8;
    static constexpr int FrameHeight = 34;

    TColor Color = clBtnFace;
    int ClientWidth = 0;
    int ClientHeight = 0;
    std::unique_ptr<TControlCanvas> FormCanvas;
    std::vector<std::unique_ptr<TObject>> Components;

    struct Key
    {
        TShortCut Keys;
        TWinControl *Control;
    };

    std::vector<Key> ShortCuts;
};

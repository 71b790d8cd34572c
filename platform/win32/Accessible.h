#pragma once

// What assistive technology reads of a window beyond what the system's own accessible object
// tells: a name and a description of our own, and a live region whose changes are spoken.

#include "UnicodeString.h"

#include <cstdint>
#include <memory>
#include <string_view>

struct HWND__;
struct IAccPropServices;

class TAccessibleTexts
{
public:
    // An empty text leaves the system's own.
    void SetName(HWND__ *window, std::u16string_view name);
    void SetDescription(HWND__ *window, std::u16string_view description);

    // Answers WM_GETOBJECT for the window's client object: the system's object with our name
    // and description. False when there is nothing of ours to add, for the system to answer.
    bool Message(HWND__ *window, std::uintptr_t wParam, std::intptr_t lParam, std::intptr_t &result) const;

    struct Texts
    {
        UnicodeString Name;
        UnicodeString Description;
    };

private:
    // Shared with the objects handed out, which a client may keep and read again later.
    std::shared_ptr<Texts> Current = std::make_shared<Texts>();
};

// A child of the form that no one sees, with no size and no focus, whose text screen readers
// speak politely each time it is set.
class TLiveRegion
{
public:
    explicit TLiveRegion(HWND__ *parent);
    ~TLiveRegion();
    TLiveRegion(const TLiveRegion &) = delete;
    TLiveRegion &operator=(const TLiveRegion &) = delete;

    void Say(std::u16string_view text);

private:
    HWND__ *Window = nullptr;
    // Marked live before its first change.
    bool Annotated = false;
    IAccPropServices *Services = nullptr;
};

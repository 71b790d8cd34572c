#pragma once

// What a memo's Lines->LoadFromFile does on every platform once it has the text of a file: the
// memo takes the text whole, then the memo's window has a screen reader read it out, as it
// appears away from the focus, which stays where it is.

#include "UnicodeString.h"

#include <string_view>

// The first 4,096 UTF-16 units of a loaded text without its carriage returns (a loaded text
// has them only before line feeds): as much as a screen reader takes at once, the rest being
// read in the memo itself.
UnicodeString AnnouncedText(std::u16string_view loaded);

// Sets the text in the memo and announces it through window, unless window is null. A text
// that the memo refuses raises, and nothing is said. Text is the platform's string, as its
// memo takes it; units are the same text's UTF-16 units.
template<class Memo, class Window, class Text>
void ShowLoadedText(Memo &memo, Window *window, const Text &text, std::u16string_view units)
{
    memo.SetText(text);
    if (window)
        window->Announce(AnnouncedText(units));
}

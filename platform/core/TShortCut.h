#pragma once

// A key of the window: a character key, with Alt or without. The platform matches it by the
// key's place on the keyboard as well as by its character, so that Alt+1 works on layouts
// whose top row gives other characters.
struct TShortCut
{
    char16_t Key = 0;
    bool Alt = false;
};

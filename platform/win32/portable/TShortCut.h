/*
 * Pairs a UTF-16 key with whether Alt goes with it.
 */
#pragma once

struct TShortCut
{
    char16_t Key;
    bool Alt;
};

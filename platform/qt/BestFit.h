#pragma once

// The best fit of a code page: what it writes for a character that it does not hold. Where
// Windows' best fit turns a character into an ASCII letter, this gives the same letter, so
// the letter counts the same on every platform.

#include <unicode/uset.h>

// The character to write in place of a BMP character that the code page lacks: one of the
// targets (the characters that the code page writes as one byte) that stands for it, else '?'.
char16_t BestFit(char16_t character, const USet *targets);

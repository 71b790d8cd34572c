/*
 * Makes the program's string a std::u16string, so lengths count UTF-16 units.
 */
#pragma once
#include <string>
using UnicodeString = std::u16string;
UnicodeString IntToStr(int value);

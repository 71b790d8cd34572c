#include "UnicodeString.h"

UnicodeString IntToStr(int value)
{
    const std::string digits = std::to_string(value);
    return UnicodeString(digits.begin(), digits.end());
}

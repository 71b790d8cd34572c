#pragma once

// A string of at most 255 single-byte characters with its length in one byte, as the
// program's analysis keeps its text. Longer input is cut without notice.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

class ShortString
{
public:
    static constexpr int MaxLength = 255;

    ShortString() = default;

    explicit ShortString(std::string_view bytes)
        : LengthByte(static_cast<std::uint8_t>(std::min<std::size_t>(bytes.size(), MaxLength)))
    {
        std::copy_n(bytes.data(), LengthByte, Chars.begin());
    }

    int Length() const { return LengthByte; }

    unsigned char operator[](int index) const { return static_cast<unsigned char>(Chars[index]); }

    std::string_view Bytes() const { return { Chars.data(), LengthByte }; }

private:
    std::uint8_t LengthByte = 0;
    std::array<char, MaxLength> Chars {};
};

#include "WebString.h"

#include <cstdint>

using emscripten::val;

val ToJs(const UnicodeString &text)
{
    // A view of the memory is valid only until the next allocation: StringOf reads it at once.
    // Embind has views of 16-bit numbers, not of characters.
    static const val stringOf = val::module_property("StringOf");
    return stringOf(val(
        emscripten::typed_memory_view(text.size(), reinterpret_cast<const std::uint16_t *>(text.data()))));
}

UnicodeString FromJs(const val &text)
{
    const val units = val::module_property("UnitsOf")(text);
    UnicodeString result(units["length"].as<std::size_t>(), u'\0');
    val(emscripten::typed_memory_view(result.size(), reinterpret_cast<std::uint16_t *>(result.data())))
        .call<void>("set", units);
    return result;
}

std::string BytesOf(const val &array)
{
    const std::size_t length = array["length"].as<std::size_t>();
    std::string bytes(length, '\0');
    val(emscripten::typed_memory_view(length, reinterpret_cast<std::uint8_t *>(bytes.data())))
        .call<void>("set", array);
    return bytes;
}

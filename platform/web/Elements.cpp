#include "Elements.h"

#include "Page.h"
#include "UnicodeString.h"

#include <vector>

void Set(int element, const char *name, std::u16string_view text)
{
    PageSet(element, name, text.data(), int(text.size()));
}

void SetStyle(int element, const char *name, const std::string &ascii)
{
    const UnicodeString text(ascii.begin(), ascii.end());
    PageSetStyle(element, name, text.data(), int(text.size()));
}

void SetAttribute(int element, const char *name, std::u16string_view text)
{
    PageSetAttribute(element, name, text.data(), int(text.size()));
}

std::string Pixels(int value)
{
    return std::to_string(value) + "px";
}

namespace {

// Every control and timer by the number its element calls back with.
std::vector<TObject *> &Objects()
{
    static std::vector<TObject *> objects;
    return objects;
}

} // namespace

int Register(TObject *object)
{
    Objects().push_back(object);
    return int(Objects().size() - 1);
}

void Unregister(int id)
{
    Objects()[std::size_t(id)] = nullptr;
}

TObject *Registered(int id)
{
    return id >= 0 && std::size_t(id) < Objects().size() ? Objects()[std::size_t(id)] : nullptr;
}

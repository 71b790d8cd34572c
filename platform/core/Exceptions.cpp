#include "Exceptions.h"

#include <new>
#include <string_view>

namespace {

// White space (Unicode's) and control characters (C0, DEL, C1).
bool IsBlankOrControl(char16_t unit)
{
    switch (unit) {
    case u'\u00A0':
    case u'\u1680':
    case u'\u2028':
    case u'\u2029':
    case u'\u202F':
    case u'\u205F':
    case u'\u3000':
        return true;
    default:
        return unit <= u' ' || (unit >= u'\u007F' && unit <= u'\u009F')
            || (unit >= u'\u2000' && unit <= u'\u200A');
    }
}

} // namespace

EFOpenError FileOpenError(std::u16string_view path, std::u16string_view reason)
{
    while (!reason.empty() && (IsBlankOrControl(reason.back()) || reason.back() == u'.'))
        reason.remove_suffix(1);
    return EFOpenError(u"Cannot open file \"" + UnicodeString(path) + u"\". " + UnicodeString(reason));
}

Exception ExceptionBeingHandled()
{
    try {
        throw;
    } catch (const Exception &exception) {
        return exception;
    } catch (const std::bad_alloc &) {
        return EOutOfMemory();
    } catch (const std::exception &exception) {
        const std::string_view what = exception.what();
        return Exception(UnicodeString(what.begin(), what.end()));
    } catch (...) {
        return Exception(u"Unknown exception");
    }
}

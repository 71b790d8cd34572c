#include "Exceptions.h"

#include <new>
#include <string_view>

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

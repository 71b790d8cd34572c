#include "TextFile.h"

#include "Exceptions.h"
#include "TextDecoding.h"
#include "WebString.h"

#include <emscripten/val.h>
#include <string>

UnicodeString LoadTextFile(const UnicodeString &fileName)
{
    const emscripten::val file = emscripten::val::module_property("ReadFile")(ToJs(fileName));
    if (!file.instanceof (emscripten::val::global("Uint8Array"))) {
        // The browser's reason with its trailing blanks and full stops cut; the report adds its own.
        UnicodeString reason = FromJs(file["error"]);
        while (!reason.empty() && (reason.back() <= u' ' || reason.back() == u'.'))
            reason.pop_back();
        throw EFOpenError(u"Cannot open file \"" + FromJs(file["url"]) + u"\". " + reason);
    }
    return DecodeTextFile(BytesOf(file));
}

#include "TextFile.h"

#include "Exceptions.h"
#include "Page.h"
#include "TextDecoding.h"

#include <string>

UnicodeString LoadTextFile(const UnicodeString &fileName)
{
    const int length = PageReadFile(fileName.data(), int(fileName.size()));
    if (length < 0) {
        const UnicodeString url = TakenText(PageFileFailure(0));
        // The browser's reason with its trailing blanks and full stops cut; the report adds its own.
        UnicodeString reason = TakenText(PageFileFailure(1));
        while (!reason.empty() && (reason.back() <= u' ' || reason.back() == u'.'))
            reason.pop_back();
        throw EFOpenError(u"Cannot open file \"" + url + u"\". " + reason);
    }
    return DecodeTextFile(TakenBytes(length));
}

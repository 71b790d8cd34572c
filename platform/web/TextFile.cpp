#include "TextFile.h"

#include "Page.h"
#include "TextDecoding.h"

#include <emscripten.h>
#include <map>
#include <string>

namespace {

constexpr int AnswerLater = -2;

// The requests whose answers have not come yet, by their numbers.
std::map<int, std::function<void(int)>> &Waiting()
{
    static std::map<int, std::function<void(int)>> waiting;
    return waiting;
}

} // namespace

void FetchTextFile(const UnicodeString &fileName, std::function<void(int answer)> arrived)
{
    static int requests = 0;
    const int request = ++requests;
    const int answer = PageFetchFile(fileName.data(), int(fileName.size()), request);
    if (answer == AnswerLater)
        Waiting().emplace(request, std::move(arrived));
    else
        arrived(answer);
}

EMSCRIPTEN_KEEPALIVE void FileArrived(int request, int answer)
{
    const auto found = Waiting().find(request);
    if (found == Waiting().end())
        return;
    const std::function<void(int)> arrived = std::move(found->second);
    Waiting().erase(found);
    arrived(answer);
}

EFOpenError TakenFileFailure()
{
    const UnicodeString url = TakenText(PageFileFailure(0));
    return FileOpenError(url, TakenText(PageFileFailure(1)));
}

UnicodeString TakenTextFile(int answer)
{
    if (answer < 0)
        throw TakenFileFailure();
    return DecodeTextFile(TakenBytes(answer));
}

#include "ApplicationBase.h"

ApplicationBase::ApplicationBase()
{
    Running = this;
}

ApplicationBase::~ApplicationBase()
{
    if (Running == this)
        Running = nullptr;
}

void ApplicationBase::HandleException(TObject * /*sender*/)
{
    ShowException(ExceptionBeingHandled());
}

namespace {

// Calls the handler: a function of its own, so that in WebAssembly the try block in Dispatch
// does not end at the handler's indirect call but after it, at the call of this function or,
// where the optimizer inlines it, at the release of its stack frame. WebKit's first tier of
// WebAssembly (JavaScriptCore before its fix of October 2025, as in WebKitGTK 2.50) lets an
// exception from a call that ends a try block pass the catch, and the page's first handlers run
// in that tier.
[[gnu::noinline]] void Call(const TNotifyEvent &event, TObject *sender)
{
    event(sender);
}

} // namespace

void Dispatch(const TNotifyEvent &event, TObject *sender)
{
    if (!event)
        return;
    try {
        Call(event, sender);
    } catch (const std::exception &) {
        // The program's exceptions derive from std::exception, as std::bad_alloc does.
        if (!ApplicationBase::Running)
            throw;
        ApplicationBase::Running->HandleException(sender);
    }
    if (ApplicationBase::Running)
        ApplicationBase::Running->HandlerDone();
}

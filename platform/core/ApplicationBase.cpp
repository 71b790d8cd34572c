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

void Dispatch(const TNotifyEvent &event, TObject *sender)
{
    if (!event)
        return;
    try {
        event(sender);
    } catch (const std::exception &) {
        // The program's exceptions derive from std::exception, as std::bad_alloc does.
        if (!ApplicationBase::Running)
            throw;
        ApplicationBase::Running->HandleException(sender);
    }
    if (ApplicationBase::Running)
        ApplicationBase::Running->HandlerDone();
}

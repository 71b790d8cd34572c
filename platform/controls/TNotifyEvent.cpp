#include "TNotifyEvent.h"

#include "TApplication.h"

#include <exception>

void Dispatch(const TNotifyEvent &event, TObject *sender)
{
    if (!event)
        return;
    try {
        event(sender);
    } catch (const std::exception &) {
        // The program's exceptions derive from std::exception too, as does std::bad_alloc.
        Application->HandleException(sender);
    }
}

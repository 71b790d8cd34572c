#pragma once

// Events of the controls: a handler takes the object that raised the event. Every handler runs
// through Dispatch (ApplicationBase.h), so that no exception of the program reaches the
// platform's loop of messages or events.

#include <functional>

// The base of every component that raises events, beside the toolkit's own base where the
// platform has one.
class TObject
{
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject *sender)>;

// Binds a handler method of a form, as the form resource names it, to an event.
template<class T> TNotifyEvent Handler(T *object, void (T::*method)(TObject *))
{
    return [object, method](TObject *sender) {
        (object->*method)(sender);
    };
}

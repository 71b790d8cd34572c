#pragma once

// Events of the controls: a handler takes the object that raised the event. Every handler
// runs through Dispatch (TApplication.h), so that no exception of the program reaches Qt's
// event loop.

#include <QObject>

#include <functional>

using TObject = QObject;
using TNotifyEvent = std::function<void(TObject *sender)>;

// Binds a handler method of a form, as the form resource names it, to an event.
template<class T> TNotifyEvent Handler(T *object, void (T::*method)(TObject *))
{
    return [object, method](TObject *sender) {
        (object->*method)(sender);
    };
}

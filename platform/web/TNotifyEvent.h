#pragma once

// The base of every component and the type of its event handlers.

#include <functional>

class TObject
{
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject *sender)>;

template<class T> TNotifyEvent Handler(T *object, void (T::*method)(TObject *))
{
    return [object, method](TObject *sender) {
        (object->*method)(sender);
    };
}

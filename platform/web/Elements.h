#pragma once

// The page's elements as the form, the controls and the timer use them: their properties,
// styles and attributes set by name, and the objects that the page's events call back by number.

#include "TNotifyEvent.h"

#include <string>
#include <string_view>

// A property of the element, such as "value" or "textContent".
void Set(int element, const char *name, std::u16string_view text);
// A style property in ASCII: a length, a colour, a custom property.
void SetStyle(int element, const char *name, const std::string &ascii);
void SetAttribute(int element, const char *name, std::u16string_view text);
// A length in CSS pixels.
std::string Pixels(int value);

// The number that the page's events of the object call back with.
int Register(TObject *object);
void Unregister(int id);
// The object of a number; null when there is none or it is gone.
TObject *Registered(int id);

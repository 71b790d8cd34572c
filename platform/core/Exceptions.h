#pragma once

// The exception classes of the stand-in library. Every error the program reports is one of
// these: the application's error report shows Message.

#include "UnicodeString.h"

#include <exception>
#include <string_view>
#include <utility>

class Exception : public std::exception
{
public:
    explicit Exception(UnicodeString message)
        : Message(std::move(message))
    { }

    const char *what() const noexcept override { return "Exception"; }

    UnicodeString Message;
};

// A file could not be opened.
class EFOpenError : public Exception
{
public:
    using Exception::Exception;
};

// The open error in the program's fixed wording, the same on every platform: Cannot open file
// "<path>". <reason>, where the reason is the system's (or the browser's) text without the
// blanks, control characters and full stops that it may end with; the report adds its own
// full stop.
EFOpenError FileOpenError(std::u16string_view path, std::u16string_view reason);

// An operation that a control refused, such as a text longer than it can hold.
class EInvalidOperation : public Exception
{
public:
    using Exception::Exception;
};

// The text of the error report for a message: one that ends in a letter or a digit gets a
// full stop; one that ends in punctuation or a blank (codes up to U+002E) is left as it is.
inline UnicodeString ReportText(UnicodeString message)
{
    if (!message.empty() && message.back() > u'.')
        message += u'.';
    return message;
}

// Memory for a buffer or a text could not be had.
class EOutOfMemory : public Exception
{
public:
    EOutOfMemory()
        : Exception(u"Out of memory")
    { }
};

// The exception being handled as one of the program's: std::bad_alloc is EOutOfMemory, any
// other std::exception carries its what(), anything else is "Unknown exception". Call it only
// inside a catch block.
Exception ExceptionBeingHandled();

/*
 * Carries error messages as UTF-16 in Message, because what() can return only narrow text and
 * gives a fixed word. A handler for Exception also catches the types derived from it.
 */
#pragma once
#include "UnicodeString.h"

#include <exception>

class Exception : public std::exception
{
public:
    explicit Exception(UnicodeString message)
        : Message(std::move(message))
    { }

    const char *what() const noexcept override { return "Exception"; }

    UnicodeString Message;
};

class EFOpenError : public Exception
{
public:
    using Exception::Exception;
};

class EInvalidOperation : public Exception
{
public:
    using Exception::Exception;
};

class EOutOfMemory : public Exception
{
public:
    EOutOfMemory()
        : Exception(u"Out of memory")
    { }
};
